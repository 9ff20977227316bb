#pragma once

namespace zal::ui {

// Pages the About dialog links to.
inline constexpr char kHomePageUrl[] = "https://velmora.example.org/";
inline constexpr char kFeedbackUrl[] = "https://velmora.example.org/feedback";
inline constexpr char kDonateUrl[] = "https://velmora.example.org/donate";

} // namespace zal::ui
