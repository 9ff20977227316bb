/*
 * Environment returns one function-local static instance, created on first call and shared by
 * every caller.
 */
#include "zal/ui/ui_environment.h"

#include <QApplication>
#include <QStyle>

namespace zal::ui {

UiEnvironment& Environment()
{
    static UiEnvironment env;
    return env;
}

bool ThemeActive()
{
    const UiEnvironment& env = Environment();
    // An explicit setting overrides the style check.
    if (env.themeActive)
        return *env.themeActive;
    const QStyle* style = QApplication::style();
    // The comparison ignores case; without a style, no theme is reported.
    return style && style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

bool ThemedMenus()
{
    return ThemeActive() && Environment().osVersion >= 6.0f;
}

QString LoadString(int id, const QString& fallback)
{
    const UiEnvironment& env = Environment();
    if (env.loadString) {
        QString text = env.loadString(id);
        // An empty loaded text counts as missing, so the fallback is used.
        if (!text.isEmpty())
            return text;
    }
    return fallback;
}

QString StringField(const QString& entry, int n)
{
    // For example, entry "a;b;c" with n = 1 gives "b"; a field number past the end gives empty
    // text.
    return entry.section(QLatin1Char(';'), n, n);
}

} // namespace zal::ui
