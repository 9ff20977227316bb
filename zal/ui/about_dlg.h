#pragma once

#include <QDialog>
#include <QIcon>
#include <QImage>

class QLabel;
class QPushButton;

namespace zal::ui {

// The modal About box: program icon, banner, version line and three links to the program's pages.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kVersion[] = "1.3.0.129";
    enum ControlId
    {
        kIdHomePage = 1003,
        kIdFeedback = 1004,
        kIdDonate = 1005,
    };

    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Version 1.3.0.129   ( <build date> <build time> )", date as "May 12 2015", time as
    // "02:11:23".
    static QString VersionLine();

    QLabel* Link(ControlId id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    QIcon icon_;
    QImage banner_;
    QLabel* home_;
    QLabel* feedback_;
    QLabel* donate_;
    QPushButton* ok_;
};

} // namespace zal::ui
