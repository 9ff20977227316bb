// horvane-shots DIALOG OUTPUT.png
//
// Starts the clock as the program does (settings from the user's configuration folder, which the
// screenshot script points at a temporary one), opens DIALOG ("settings", "format" or "font")
// through its menu command and, after a while, saves what the screen shows of that dialog.
// For "settings" the dialog's query button is pressed first, so that its log fills. The clock is
// never set: the clock setter refuses.
#include "horvane/display/clock_frame.h"
#include "horvane/platform/clock_setter.h"
#include "horvane/res/resource_ids.h"
#include "horvane/settings/settings_store.h"
#include "horvane/settings/time_settings_dlg.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

class RefusingClockSetter final : public horvane::platform::ClockSetter
{
public:
    horvane::platform::ClockSetResult setTime(qint64, int) override
    {
        return {false, horvane::platform::SystemErrorText(EPERM)};
    }
};

bool Save(QWidget* window, const QString& path)
{
    const QRect area = window->frameGeometry();
    const QPixmap picture =
        window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    std::printf("%s %dx%d+%d+%d\n", qPrintable(path), area.width(), area.height(), area.x(),
                area.y());
    return picture.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: horvane-shots settings|format|font OUTPUT.png\n");
        return 2;
    }
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    unsetenv("TZ");
    tzset();
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("AR PL UMing TW")});
    QApplication::setFont(font);

    horvane::settings::SettingsStore settings(
        QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
        QStringLiteral("/Tessmark/horvane.conf"));
    CClockFrame::Options options;
    auto services = horvane::query::TimeCheckServices::system();
    services.clockSetter = std::make_shared<RefusingClockSetter>();
    options.services = services;
    options.trayIcon = false;
    CClockFrame frame(settings, options);
    frame.show();

    int status = 0;
    auto finish = [&](QWidget* window) {
        status = window != nullptr && Save(window, output) ? 0 : 1;
        QApplication::exit(status);
    };
    if (which == QLatin1String("settings")) {
        QTimer::singleShot(500, &frame, [&] {
            frame.OnCommand(horvane::res::ID_TIME_SETTINGS);
            if (auto* dialog = frame.SettingsDialog())
                dialog->OnQueryNow();
        });
        QTimer::singleShot(4500, &frame, [&] { finish(frame.SettingsDialog()); });
    } else if (which == QLatin1String("format") || which == QLatin1String("font")) {
        const int command = which == QLatin1String("format") ? horvane::res::ID_DISPLAY_FORMAT
                                                             : horvane::res::ID_FONT;
        // The dialog is modal: its picture is taken from within its own event loop.
        QTimer::singleShot(2500, &frame, [&] {
            QDialog* dialog = frame.OpenDialog();
            finish(dialog);
            if (dialog)
                dialog->reject();
        });
        QTimer::singleShot(500, &frame, [&] { frame.OnCommand(command); });
    } else {
        std::fprintf(stderr, "unknown dialog: %s\n", argv[1]);
        return 2;
    }
    app.exec();
    return status;
}
