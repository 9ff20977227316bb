#pragma once

#include <QDialog>

namespace zal {

class CZALApp;
struct WindowSettings;

// The main window. It places itself from the stored settings when it opens and keeps the view
// mode and its placement in the application's settings while it runs.
class CZALDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CZALDlg(CZALApp* app, QWidget* parent = nullptr);

    // The placement rule of the stored settings (also used when the window opens).
    static void ApplyPlacement(QWidget* window, const WindowSettings& settings);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void StorePlacement();

    CZALApp* m_app;
    bool m_placed = false;
};

} // namespace zal
