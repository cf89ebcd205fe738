// The menu item editor: choosing the dish's picture.
#include "screens/admin/edit_menu_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/native_plugins.h"
#include "platform/ui/snack_bar_host.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/picture_preview.h"
#include "services/socket_service.h"

#include <QDebug>

namespace talvorin {

// Only opens the file chooser. The chosen paths come back through the callback, which passes them
// to picturePicked(); nothing about the current picture changes here.
void EditMenuScreen::pickImage() {
    if (ui::SnackBarHost* snack = ui::SnackBarHost::of(this))
        snack->show(l10n_.openingGallery(), ui::SnackKind::Neutral, 1000);
    const std::shared_ptr<FileSelector> selector = scope_.plugins().fileSelector;
    if (!selector) {
        qDebug().noquote() << "Error picking image: no file selector";
        showError(texts_.pictureUnreadable.arg(QStringLiteral("no file selector")));
        return;
    }
    // The chooser can outlive this screen, so the callback holds a QPointer, which turns null once
    // the screen is destroyed. A screen that still exists but has left the page stack drops the
    // result as well.
    QPointer<EditMenuScreen> self = this;
    selector->openFiles(this, l10n_.selectImage(),
                        {QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp)")}, false,
                        [self](const QStringList& paths) {
                            if (self && admin::isOnPageStack(self))
                                self->picturePicked(paths);
                        });
}

void EditMenuScreen::picturePicked(const QStringList& paths) {
    // Cancelling is not an error: it is logged, no message is shown, and picked_ and the preview
    // stay as they were.
    if (paths.isEmpty() || paths.front().isEmpty()) {
        qDebug().noquote() << "User cancelled image picking";
        return;
    }
    const admin::PictureResult result =
        admin::loadPicture(paths.front(), SocketService::kMaxUploadBytes);
    // The problem is read without a test, so loadPicture() has to fill it in whenever picture is
    // empty.
    if (!result.picture) {
        // The picture picked before, if any, stays.
        const admin::PictureProblem& problem = *result.problem;
        QString description;
        switch (problem.kind) {
        case admin::PictureProblem::Kind::Unreadable:
            description = texts_.pictureUnreadable.arg(problem.detail);
            break;
        case admin::PictureProblem::Kind::TooLarge:
            // The limit is shown in units of 1024 * 1024 bytes, so 10485760 bytes would read as
            // 10.
            description =
                texts_.pictureTooLarge.arg(SocketService::kMaxUploadBytes / (1024 * 1024));
            break;
        case admin::PictureProblem::Kind::NotAPicture:
            description = texts_.pictureNotAPicture;
            break;
        }
        qDebug().noquote() << "Error picking image: " + description +
                                  (problem.detail.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" (") + problem.detail + QLatin1Char(')'));
        showError(description);
        return;
    }
    // Reached only with a loaded picture. picked_ is set first because the preview and the message
    // both read from it.
    picked_ = *result.picture;
    preview_->showPicked(picked_->image);
    if (ui::SnackBarHost* snack = ui::SnackBarHost::of(this))
        snack->show(l10n_.ready() + QStringLiteral(": ") + picked_->fileName);
}

} // namespace talvorin
