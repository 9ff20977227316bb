#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zal {

// The bottom strip's note that ZAL runs without administrator rights, with the button that
// restarts it with them.
class CAdminOffer : public QWidget
{
    Q_OBJECT
public:
    explicit CAdminOffer(QWidget* parent = nullptr);

    QPushButton* RestartButton() const { return m_button; }
    QString Text() const;
    // Waiting for the password dialog: the button can't be pressed twice.
    void SetWaiting(bool waiting);
    QSize sizeHint() const override;

signals:
    void restartRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label;
    QPushButton* m_button;
};

} // namespace zal
