// Administration saves, the menu export and the menu picture upload.
#include "platform/my_http_overrides.h"
#include "services/socket_service.h"
#include "services/socket_service_pending.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace talvorin {

namespace {

using Json = SocketService::Json;

// Sends administration changes to the store as socket events and runs two requests that report
// back: the menu export and the picture upload. The plain saves wrap their value under one key and
// emit it without waiting for an answer. The export and the upload each share one PendingResult
// between their answer, their time-out and their early exits, so a new exit has to complete it
// too. The upload tries the socket first and turns to HTTP when the socket is not connected, stays
// silent too long or answers with anything but success.
Json single(const char* key, const Json& value) {
    Json payload = Json::object();
    payload[key] = value;
    return payload;
}

/// A single-shot timer owned by `owner` that runs `fire` once.
QTimer* startOneShot(QObject* owner, std::chrono::milliseconds timeout,
                     std::function<void()> fire) {
    // The timer deletes itself after firing, so the callers keep the returned pointer in a
    // QPointer, which is null from then on.
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    // The owner is also the connection's context, so the timer cannot fire into a destroyed owner.
    // deleteLater() only schedules the deletion, so the lambda and its captures stay alive while
    // fire() runs.
    QObject::connect(timer, &QTimer::timeout, owner, [timer, fire = std::move(fire)] {
        timer->deleteLater();
        fire();
    });
    timer->start(timeout);
    return timer;
}

// Does nothing once the timer has fired and been deleted, because the QPointer is null by then.
void stopTimer(const QPointer<QTimer>& timer) {
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
}

} // namespace

SocketService::Json SocketService::menuItemPayload(const MenuItem& item) const {
    Json json = item.toJson();
    // A picture URL that arrived relative and was joined with the base URL
    // for display goes back as the store sent it.
    const auto joined = relativeImageUrls_.constFind(item.id);
    // The pair holds the joined URL first and the one the store sent second. If the item has been
    // given another picture since, its URL no longer equals the joined one and goes out unchanged.
    if (joined != relativeImageUrls_.constEnd() && joined->first == item.imageUrl)
        json["imageUrl"] = joined->second.toStdString();
    return json;
}

void SocketService::addMenuItem(const MenuItem& item) {
    emitWhenSocketExists("add_menu_item", menuItemPayload(item));
}

void SocketService::updateMenuItem(const MenuItem& item) {
    emitWhenSocketExists("update_menu_item", menuItemPayload(item));
}

void SocketService::updateItemDeliveryPlatforms(const QString& menuItemId,
                                                const QStringList& platforms) {
    if (!socket_)
        return;
    // The event carries a whole item, so the platforms are set on a copy of the held one. menu_
    // itself is not changed here, and an id that is not in it sends nothing.
    for (const MenuItem& held : menu_) {
        if (held.id != menuItemId)
            continue;
        MenuItem changed = held;
        changed.deliveryPlatforms = platforms;
        updateMenuItem(changed);
        return;
    }
}

void SocketService::updateDeliveryPlatformsConfig(const Json& config) {
    emitWhenSocketExists("update_delivery_platforms_config", single("deliveryPlatforms", config));
}

void SocketService::updateGlobalDiscounts(const Json& discounts) {
    emitWhenSocketExists("update_global_discounts", single("discounts", discounts));
}

void SocketService::updateNotifications(const Json& notifications) {
    emitWhenSocketExists("update_notifications", single("notifications", notifications));
}

void SocketService::updateOverrides(const Json& overrides) {
    emitWhenSocketExists("update_overrides", single("overrides", overrides));
}

void SocketService::updateBuffetConfig(const Json& buffet) {
    emitWhenSocketExists("update_buffet_config", single("buffet", buffet));
}

void SocketService::updateCategoryNotes(const Json& categoryNotes) {
    emitWhenSocketExists("update_category_notes", single("categoryNotes", categoryNotes));
}

void SocketService::triggerMenuExport(QObject* context,
                                      std::function<void(const Json& report)> done) {
    auto result = std::make_shared<PendingResult<Json>>(context, std::move(done));
    // Without a socket no answer could come, so the caller hears of it at once and no timer is
    // started.
    if (!socket_) {
        result->complete(this, Json{{"success", false}, {"message", "Socket not connected"}});
        return;
    }
    // Started before the request goes out, so that the answer's callback can capture the timer and
    // stop it.
    const QPointer<QTimer> timer = startOneShot(this, menuExportTimeout_, [this, result] {
        result->complete(this, Json{{"success", false}, {"message", "Export request timed out"}});
    });
    emitWhenSocketExists(
        "trigger_menu_export", Json::object(), [this, result, timer](const Json& args) {
            stopTimer(timer);
            // Only the first argument is read, and an empty list gives null. An object is passed
            // on as the report, refusals included. Anything else counts as success and is wrapped:
            // the text "ok" becomes success true with data "ok".
            const Json answer = args.is_array() && !args.empty() ? args[0] : Json();
            result->complete(this, answer.is_object() ? answer
                                                      : Json{{"success", true}, {"data", answer}});
        });
}

// Reports true only after a confirmation: success true over the socket, or status 200 over HTTP.
void SocketService::uploadImage(const QString& menuItemId, const QByteArray& bytes,
                                const QString& fileName, QObject* context, StatusCallback done) {
    auto result = std::make_shared<PendingResult<bool>>(context, std::move(done));
    // Checked before a path is chosen, so the limit holds for HTTP as well. A picture of exactly
    // kMaxUploadBytes still goes out.
    if (bytes.size() > kMaxUploadBytes) {
        qWarning().noquote() << "Image upload refused: the picture is" << bytes.size()
                             << "bytes, more than the limit of" << kMaxUploadBytes;
        result->complete(this, false);
        return;
    }
    if (!isConnected()) {
        uploadOverHttp(menuItemId, bytes, fileName, result);
        return;
    }
    // Whichever of the answer and the time-out comes first decides the socket
    // path; the other finds it settled.
    auto settled = std::make_shared<bool>(false);
    // The lambda keeps its own copies, because the caller's references may be gone when it runs.
    // QByteArray shares its data, so copying the picture is cheap.
    const QPointer<QTimer> timer =
        startOneShot(this, uploadTimeout_, [this, menuItemId, bytes, fileName, result, settled] {
            if (*settled)
                return;
            *settled = true;
            qDebug().noquote() << "Socket upload failed/timed out, trying HTTP fallback: "
                                  "no answer in time";
            uploadOverHttp(menuItemId, bytes, fileName, result);
        });
    Json payload = Json::object();
    payload["id"] = menuItemId.toStdString();
    // Json::binary keeps the picture as binary data; a plain vector of bytes would become a JSON
    // list of numbers.
    payload["imageBytes"] =
        Json::binary(std::vector<std::uint8_t>(bytes.constBegin(), bytes.constEnd()));
    payload["fileName"] = fileName.toStdString();
    emitWhileConnected(
        "upload_image", payload,
        [this, menuItemId, bytes, fileName, result, timer, settled](const Json& args) {
            if (*settled)
                return; // answered after the time-out: the HTTP upload is under way
            *settled = true;
            stopTimer(timer);
            const Json answer = args.is_array() && !args.empty() ? args[0] : Json();
            // Only the JSON value true counts. The text "true" or the number 1 compares unequal
            // and leads to the HTTP upload.
            const Json* success =
                answer.is_object() && answer.contains("success") ? &answer["success"] : nullptr;
            if (success && *success == Json(true)) {
                qDebug().noquote()
                    << "Image uploaded successfully via socket for item " + menuItemId;
                result->complete(this, true);
            } else {
                // Any other answer (a refusal included) leaves the picture to
                // the HTTP upload, which the store checks on its own.
                uploadOverHttp(menuItemId, bytes, fileName, result);
            }
        });
}

void SocketService::uploadOverHttp(const QString& menuItemId, const QByteArray& bytes,
                                   const QString& fileName,
                                   const std::shared_ptr<PendingResult<bool>>& result) {
    // HTTP is the last path, so without a base URL the upload ends here as failed.
    if (!baseUrl_) {
        result->complete(this, false);
        return;
    }
    // The id is one path segment, percent-encoded.
    const QUrl url(*baseUrl_ + QStringLiteral("/upload-image/") +
                   QString::fromLatin1(QUrl::toPercentEncoding(menuItemId)));
    const QString name = fileName.isEmpty() ? QStringLiteral("image.webp") : fileName;
    QString quotedName = name;
    // The name goes into a quoted header value. Backslashes are doubled first, otherwise those
    // added for the quotes would be doubled too; line breaks are dropped because they would end
    // the header. A name like a"b.png becomes a\"b.png.
    quotedName.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .remove(QLatin1Char('\r'))
        .remove(QLatin1Char('\n'));

    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"image\"; filename=\"%1\"").arg(quotedName));
    part.setBody(bytes);
    multi->append(part);

    QNetworkAccessManager* http = MyHttpOverrides::createHttpClient(this);
    QNetworkReply* reply = http->post(QNetworkRequest(url), multi);
    // The body has to live as long as the request reads from it, so the reply owns it and deletes
    // it along with itself.
    multi->setParent(reply);
    // A server that takes the picture and never answers must not leave the
    // editor waiting for ever.
    auto timedOut = std::make_shared<bool>(false);
    // With the reply as context, the timer lapses when the reply is deleted. The flag is set
    // before abort(), because abort() triggers the finished handler that reads it.
    QTimer::singleShot(httpUploadTimeout_, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, http, result, timedOut] {
        reply->deleteLater();
        // The manager was made for this one upload, so it goes together with the reply.
        http->deleteLater();
        if (*timedOut) {
            qDebug().noquote() << "Error uploading image via HTTP: timed out";
            result->complete(this, false);
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status is missing when no HTTP answer arrived, as after a refused connection. An
        // error status from the server passes this test and is judged below.
        if (!status.isValid()) {
            qDebug().noquote() << "Error uploading image via HTTP: " + reply->errorString();
            result->complete(this, false);
            return;
        }
        const QByteArray body = reply->readAll();
        qDebug().noquote() << "HTTP upload response status: " + QString::number(status.toInt()) +
                                  ", body: " + QString::fromUtf8(body);
        // Only 200 is a success; even a 201 or 204 is reported as failed.
        result->complete(this, status.toInt() == 200);
    });
}

} // namespace talvorin
