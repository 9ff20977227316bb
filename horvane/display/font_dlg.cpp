/*
 * Font-face picker with a live clock preview. The constructor lists the faces, preselects the
 * current one and starts a timer. On every tick OnPreviewTick asks the formatCorrected callback
 * for the time text again, reads SelectedFace and updates the CClockPanel only if the text or the
 * face changed since the last tick. The edit box and the list steer each other: choosing in the
 * list fills the edit, and typing in the edit highlights the first face that starts with the typed
 * text. m_bTyping stops that highlight from overwriting what was typed. done stops the timer.
 */
#include "horvane/display/font_dlg.h"

#include "horvane/display/clock_panel.h"
#include "horvane/display/window_geometry.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Milliseconds between preview refreshes.
constexpr int kPreviewTickMs = 97; // IDT_FONT_PREVIEW

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList ScreenFaces()
{
    QStringList faces;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        // Faces for vertical writing and the system's private ones are not offered.
        if (family.startsWith(u'@') || QFontDatabase::isPrivateFamily(family))
            continue;
        faces << family;
    }
    return faces;
}

} // namespace

CMyFontDialog::CMyFontDialog(const QString& face, const QString& timeFormat,
                             std::function<QString(const QString&)> formatCorrected,
                             QStringList faces, QWidget* parent)
    : QDialog(parent), m_strTimeFormat(timeFormat), m_formatCorrected(std::move(formatCorrected))
{
    setWindowTitle(T("字型選取："));
    // An empty list from the caller means the screen's font families.
    if (faces.isEmpty())
        faces = ScreenFaces();

    auto* label = new QLabel(T("字型："), this);
    label->setObjectName(QStringLiteral("IDC_%1").arg(IDC_FACE_LABEL));
    m_pFaceEdit = new QLineEdit(this);
    m_pFaceList = new QListWidget(this);
    m_pFaceList->setObjectName(QStringLiteral("IDC_%1").arg(IDC_FACE));
    m_pFaceList->addItems(faces);
    m_pFaceList->setMinimumWidth(200);
    label->setBuddy(m_pFaceEdit);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("IDC_%1").arg(IDC_PREVIEW));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    frame->setMinimumSize(260, 110);
    // Without a callback the preview text is empty, now and on every tick.
    const QString text = m_formatCorrected ? m_formatCorrected(m_strTimeFormat) : QString();
    m_pPreview = new CClockPanel(text, frame, frame->contentsRect(), face, horvane::kAlignVCenter);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(m_pPreview);
    m_strShownText = text;
    m_strShownFace = face;

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* ok = buttons->addButton(T("確定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(T("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pFaceEdit, 1, 0);
    grid->addWidget(m_pFaceList, 2, 0, 2, 1);
    grid->addWidget(buttons, 1, 1, 2, 1, Qt::AlignTop);
    grid->addWidget(frame, 4, 0, 1, 2);

    // The edit shows the highlighted face; typing highlights the first face it begins.
    connect(m_pFaceList, &QListWidget::currentTextChanged, this, [this](const QString& current) {
        if (!m_bTyping)
            m_pFaceEdit->setText(current);
    });
    connect(m_pFaceEdit, &QLineEdit::textEdited, this, &CMyFontDialog::SelectTyped);

    // MatchFixedString compares the whole name without regard to case. A face that is not in the
    // list leaves no current row, but the edit still shows it.
    const QList<QListWidgetItem*> found = m_pFaceList->findItems(face, Qt::MatchFixedString);
    if (!found.isEmpty()) {
        m_pFaceList->setCurrentItem(found.first());
        m_pFaceList->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
    }
    m_pFaceEdit->setText(face);

    m_pPreviewTimer = new QTimer(this);
    connect(m_pPreviewTimer, &QTimer::timeout, this, &CMyFontDialog::OnPreviewTick);
    m_pPreviewTimer->start(kPreviewTickMs);
}

CMyFontDialog::~CMyFontDialog() = default;

void CMyFontDialog::SelectTyped(const QString& typed)
{
    if (typed.isEmpty())
        return;
    // MatchStartsWith also ignores case, so typing "mono" highlights "Monospace". An empty edit
    // changes nothing.
    const QList<QListWidgetItem*> found = m_pFaceList->findItems(typed, Qt::MatchStartsWith);
    if (!found.isEmpty()) {
        m_bTyping = true; // the edit keeps what the user typed
        m_pFaceList->setCurrentItem(found.first());
        m_pFaceList->scrollToItem(found.first());
        m_bTyping = false;
    }
}

QString CMyFontDialog::SelectedFace() const
{
    const QString typed = m_pFaceEdit->text().trimmed();
    const QListWidgetItem* current = m_pFaceList->currentItem();
    // If the edit holds "mono" and "Monospace" is current, the answer is "Monospace". If the
    // current row does not start with the typed text, the typed text is returned as it stands.
    if (current != nullptr &&
        (typed.isEmpty() || current->text().startsWith(typed, Qt::CaseInsensitive)))
        return current->text();
    return typed;
}

void CMyFontDialog::OnPreviewTick()
{
    const QString text = m_formatCorrected ? m_formatCorrected(m_strTimeFormat) : QString();
    const QString face = SelectedFace();
    // Nothing changed since the last tick, so the panel is left untouched.
    if (text == m_strShownText && face == m_strShownFace)
        return;
    m_strShownText = text;
    // An empty face keeps the panel's current face, but the text is still set.
    if (!face.isEmpty() && face != m_pPreview->FontFace()) {
        m_pPreview->SetFontFace(face);
        m_strShownFace = face;
    }
    m_pPreview->SetText(text);
}

void CMyFontDialog::done(int result)
{
    // Stops the refresh once the dialog is accepted or rejected; the object can still be read for
    // SelectedFace afterwards.
    m_pPreviewTimer->stop();
    QDialog::done(result);
}
