// Linked tables: child table id to master table id, one level deep, in
// insertion order. Local changes apply at once, and only while connected;
// the server's broadcast replaces the whole map.
#include "services/socket_service.h"

#include <QLoggingCategory>

#include <algorithm>

namespace talvorin {

namespace {

// The category starts at info level, so its warnings are shown by default and debug messages are
// not.
Q_LOGGING_CATEGORY(lcLinks, "talvorin.socket.links", QtInfoMsg)

SocketService::Json idList(const QStringList& ids) {
    // Created explicitly as an array, so an empty list is sent as [] and not as null.
    SocketService::Json list = SocketService::Json::array();
    for (const QString& id : ids)
        list.push_back(id.toStdString());
    return list;
}

} // namespace

namespace {

// Taking the container type as a parameter lets one search serve both forms of findLink: a const
// list yields a const iterator, a mutable one an iterator that linkTables can write through. No
// match gives end().
template <typename Links> auto linkOf(Links& links, const QString& childTableId) {
    return std::find_if(links.begin(), links.end(), [&](const SocketService::TableLink& l) {
        return l.childTableId == childTableId;
    });
}

} // namespace

SocketService::TableLinks::iterator SocketService::findLink(const QString& childTableId) {
    return linkOf(tableLinks_, childTableId);
}

SocketService::TableLinks::const_iterator
SocketService::findLink(const QString& childTableId) const {
    return linkOf(tableLinks_, childTableId);
}

// Works on the list it is given, so it also serves a copy of the links; getLinkedChildTables
// passes the current ones. Children come out in insertion order.
QStringList SocketService::linkedChildTablesIn(const TableLinks& links,
                                               const QString& masterTableId) {
    QStringList children;
    for (const TableLink& link : links)
        if (link.masterTableId == masterTableId)
            children.append(link.childTableId);
    return children;
}

bool SocketService::isChildTableIn(const TableLinks& links, const QString& tableId) {
    return linkOf(links, tableId) != links.end();
}

// A table without a link is its own master, so callers always get a table id back. Only one step
// is taken: with T2 linked to T1, T2 gives T1 and T1 gives T1.
QString SocketService::masterTableIdIn(const TableLinks& links, const QString& tableId) {
    const auto it = linkOf(links, tableId);
    return it == links.end() ? tableId : it->masterTableId;
}

QStringList SocketService::getLinkedChildTables(const QString& masterTableId) const {
    return linkedChildTablesIn(tableLinks_, masterTableId);
}

bool SocketService::isChildTable(const QString& tableId) const {
    return isChildTableIn(tableLinks_, tableId);
}

QString SocketService::getMasterTableId(const QString& tableId) const {
    return masterTableIdIn(tableLinks_, tableId);
}

bool SocketService::linkTables(const QString& masterTableId, const QStringList& childTableIds) {
    // A change the store cannot hear of now would stand only here until its
    // next broadcast undid it: refused instead, for the caller to show.
    if (!isConnected())
        return false;
    for (const QString& child : childTableIds) {
        // A table linked to itself would count as a child table, so the master is skipped if it is
        // listed among the children.
        if (child == masterTableId)
            continue;
        // Searching before adding keeps one entry per child. A child named twice finds the link
        // just added, and a child of another master is moved to this one.
        if (auto it = findLink(child); it != tableLinks_.end())
            it->masterTableId = masterTableId; // keeps its place
        else
            tableLinks_.push_back({child, masterTableId});
    }
    // Listeners see the change before the event is sent, without waiting for the store's answer.
    // The return value tells only whether the event was emitted.
    notifyListeners();
    Json payload = Json::object();
    payload["masterTableId"] = masterTableId.toStdString();
    payload["childTableIds"] = idList(childTableIds);
    return emitWhileConnected("link_tables", payload);
}

// Ids that have no link are ignored, and the remaining links keep their order.
bool SocketService::unlinkTables(const QStringList& childTableIds) {
    if (!isConnected())
        return false;
    std::erase_if(tableLinks_,
                  [&](const TableLink& l) { return childTableIds.contains(l.childTableId); });
    notifyListeners();
    Json payload = Json::object();
    payload["childTableIds"] = idList(childTableIds);
    return emitWhileConnected("unlink_tables", payload);
}

// Drops the links of all children of this master at once. The store is sent only the master's id,
// not the children.
bool SocketService::unlinkMasterTable(const QString& masterTableId) {
    if (!isConnected())
        return false;
    std::erase_if(tableLinks_,
                  [&](const TableLink& l) { return l.masterTableId == masterTableId; });
    notifyListeners();
    Json payload = Json::object();
    payload["masterTableId"] = masterTableId.toStdString();
    return emitWhileConnected("unlink_master_table", payload);
}

// Case and outer spaces do not matter. The Latin word must begin the id, while the Chinese words
// may stand anywhere: " Takeaway-3 " matches, "old takeaway" does not.
bool SocketService::isTakeawayTable(const QString& tableId) {
    const QString id = tableId.trimmed().toLower();
    return id.startsWith(QLatin1String("takeaway")) || id.contains(QStringLiteral("外卖")) ||
           id.contains(QStringLiteral("外带"));
}

// Each key is a child and its value the master. An empty object removes all links, while a payload
// that is not an object leaves them as they are.
SocketService::EventResult SocketService::onTableLinksUpdated(const Json& payload) {
    if (!payload.is_object())
        return EventResult::success();
    TableLinks links;
    Json shown = Json::object();
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        const Json& master = it.value();
        QString masterText;
        // Table ids are compared as text, so a number or boolean is turned into its JSON spelling:
        // 5 becomes "5".
        if (master.is_string())
            masterText = QString::fromStdString(master.get<std::string>());
        else if (master.is_number() || master.is_boolean())
            masterText = QString::fromStdString(master.dump());
        else {
            // A link without a usable master table would send a child's
            // orders nowhere; the other links still hold.
            qCWarning(lcLinks).noquote() << "table link of" << QString::fromStdString(it.key())
                                         << "without a master table dropped";
            continue;
        }
        links.push_back({QString::fromStdString(it.key()), masterText});
        shown[it.key()] = masterText.toStdString();
    }
    // Replaced only after the whole payload has been read, so local links missing from the
    // broadcast disappear here.
    tableLinks_ = std::move(links);
    // The replace handler matters because the keys come straight from the payload: by default
    // dump() throws on invalid UTF-8, and a log line would then keep listeners from being
    // notified.
    debugLine(QStringLiteral("🔗 [Socket] Table links updated: ") +
              QString::fromStdString(shown.dump(-1, ' ', false, Json::error_handler_t::replace)));
    notifyListeners();
    return EventResult::success();
}

} // namespace talvorin
