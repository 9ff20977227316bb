/*
 * Checks for a newer release on request and reports the result in a non-modal message box. The
 * check is parented to the window and started only after its finished handler is connected. It is
 * deleted once the box has been answered. Answering Yes in the "newer" box opens the download
 * page.
 */
#include "zal/app/update_check.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"

#include <QDesktopServices>
#include <QMessageBox>

namespace zal {

void CZALDlg::OnCheckForUpdates()
{
    // Each request is a check of its own, alive until its message has been answered.
    auto* check = new UpdateCheck(ReadUpdateBase(m_app->paths().settingsFile), this);
    connect(check, &UpdateCheck::finished, this, [this, check] {
        const UpdateResult& result = check->Result();
        // A newer release gives a Question box with Yes and No buttons; otherwise the box is
        // Information with Ok.
        auto* box = new QMessageBox(
            result.newer ? QMessageBox::Question : QMessageBox::Information,
            QStringLiteral("Velmora"), MessageBoxText(result.text),
            result.newer ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("updateMessage"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal); // the main window stays usable meanwhile
        // The URL is copied so the inner handler does not read from the check's result.
        const QUrl page = result.downloadPage;
        // The check is the context object, so this handler is dropped if the check is destroyed
        // first.
        connect(box, &QMessageBox::finished, check, [check, page](int button) {
            // Yes with an invalid page only closes the box.
            if (button == QMessageBox::Yes && page.isValid())
                QDesktopServices::openUrl(page);
            check->deleteLater();
        });
        box->show();
    });
    check->Start();
}

} // namespace zal
