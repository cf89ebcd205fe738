#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace talvorin::admin {

/// The picture at the top of the menu item editor: the picture picked in
/// the editor, else the dish's picture loaded plainly from its address (no
/// picture cache, no fallback picture), else an image icon. Pictures are
/// scaled to cover the view, overflow cropped.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    enum class Showing { Icon, Loading, Remote, Picked };

    explicit PicturePreview(QWidget* parent = nullptr);

    /// Loads the picture at `url` (a blank address shows the icon).
    void showRemote(const QString& url);
    /// Shows a picture picked in the editor (it wins over the remote one).
    void showPicked(const QImage& image);

    Showing showing() const { return showing_; }
    QSize sizeHint() const override { return {320, 180}; }

Q_SIGNALS:
    /// The remote picture arrived or failed.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void remoteFinished(QNetworkReply* reply);
    void dropReply();

    Showing showing_ = Showing::Icon;
    QImage image_;
    QNetworkAccessManager* http_ = nullptr;
    QPointer<QNetworkReply> reply_;
};

} // namespace talvorin::admin
