#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class CClockPanel;
class QLineEdit;
class QListWidget;
class QTimer;

// Picks the clock's font face, with a live preview of the running clock in the face under the
// cursor (template 137: only the face list, the preview, "確定" and "取消").
class CMyFontDialog : public QDialog
{
    Q_OBJECT

public:
    enum Id
    {
        IDC_PREVIEW = 1001,
        IDC_FACE_LABEL = 1088,
        IDC_FACE = 1136,
    };

    // formatCorrected: the corrected time in a strftime format (the preview's text).
    // faces: the faces offered; the system's screen fonts when empty.
    CMyFontDialog(const QString& face, const QString& timeFormat,
                  std::function<QString(const QString&)> formatCorrected, QStringList faces = {},
                  QWidget* parent = nullptr);
    ~CMyFontDialog() override;

    // The highlighted face (what "確定" chooses).
    QString SelectedFace() const;
    CClockPanel* Preview() const { return m_pPreview; }
    QListWidget* FaceList() const { return m_pFaceList; }
    QLineEdit* FaceEdit() const { return m_pFaceEdit; }

    // One tick of the preview (every 97 ms while the dialog is open).
    void OnPreviewTick();

protected:
    void done(int result) override;

private:
    void SelectTyped(const QString& typed);

    QString m_strTimeFormat;
    std::function<QString(const QString&)> m_formatCorrected;
    QLineEdit* m_pFaceEdit = nullptr;
    QListWidget* m_pFaceList = nullptr;
    CClockPanel* m_pPreview = nullptr;
    QTimer* m_pPreviewTimer = nullptr;
    QString m_strShownText;
    QString m_strShownFace;
    bool m_bTyping = false;
};
