#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace zal {

// Watches one folder for entries created, deleted and renamed, and for the folder itself going
// away. Attribute changes are not reported: the program's own descriptor writes must not make
// the open folder list itself again.
class FolderWatch : public QObject
{
    Q_OBJECT
public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;

    // Replaces the watched folder; an empty path watches nothing. False when the folder can't be
    // watched.
    bool Watch(const QString& path);
    QString Watched() const { return m_path; }

signals:
    void changed();

private:
    void OnReadable();

    int m_fd = -1;
    int m_wd = -1;
    QString m_path;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zal
