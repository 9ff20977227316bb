#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace zal::ui {

// Process-wide values the controls read. The application fills them at start-up (and again when
// they change); until then the defaults below apply.
struct UiEnvironment
{
    // Account name of the logged-on user; completes the trustee menu's first item.
    QString currentUserName;
    // Major + minor / 10 of the system the program presents itself as; below 6.0 the trustee
    // menu has no "TrustedInstaller" and menus are drawn classically.
    float osVersion = 6.1f;
    // Unset: visual styles are on unless the application runs Qt's classic "windows" style.
    std::optional<bool> themeActive;
    // Names of the loaded bookmarks, in index order; empty when there are none.
    QStringList bookmarkNames;
    // Text of string-table entry `id`; when unset or empty, the controls use their own copy.
    std::function<QString(int id)> loadString;
};

UiEnvironment& Environment();

// Visual styles: the look of the system's theme (Qt's own style here) instead of the classic one.
bool ThemeActive();

// The menu looks of the theme need visual styles and a system of version 6.0 or later.
bool ThemedMenus();

// String-table entry `id` through Environment().loadString, else `fallback`.
QString LoadString(int id, const QString& fallback);

// Field `n` (from 0) of a string-table entry whose fields are separated by ";".
QString StringField(const QString& entry, int n);

} // namespace zal::ui
