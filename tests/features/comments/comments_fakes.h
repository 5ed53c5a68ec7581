// Stand-ins for the comments' QML elements in view tests: a list state whose properties the test sets and
// whose methods only record their calls, its rows model, and a comment box state made by the views.
#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlEngine>

#include <utility>

namespace tavirelo::test {

// A comment row's map as the list state gives it: someone else's comment with 2 likes, not liked.
inline QVariantMap commentData(const QString& id, const QString& name, const QString& content,
                               std::initializer_list<std::pair<QString, QVariant>> changes = {}) {
    // The defaults are independent texts and flags: nothing ties `likeLabel` to `liked`, or
    // `timeLabel` to a clock. A test that wants a liked comment has to pass both `liked` and the
    // label that goes with it.
    QVariantMap comment{{QStringLiteral("id"), id},
                        {QStringLiteral("content"), content},
                        {QStringLiteral("displayName"), name},
                        {QStringLiteral("initials"), name.left(1).toUpper()},
                        {QStringLiteral("realm"), QString()},
                        {QStringLiteral("petTitle"), QString()},
                        {QStringLiteral("timeLabel"), QStringLiteral("3 phút trước")},
                        {QStringLiteral("hasLikeCount"), true},
                        {QStringLiteral("liked"), false},
                        {QStringLiteral("likeLabel"), QStringLiteral("Thích · 2")},
                        {QStringLiteral("own"), false},
                        {QStringLiteral("likePending"), false}};
    // Inserting under a key that is already there replaces its value, so the changes win over the
    // defaults above; an unknown key is added beside them. With {"liked", true} the map says liked
    // but its label still reads "Thích · 2".
    for (const auto& [key, value] : changes) comment.insert(key, value);
    return comment;
}

// A root is its own thread: the comment's id serves as both the row's key and its rootId, which is
// how replies, status and reply box rows refer back to it.
inline QVariantMap rootRow(const QVariantMap& comment, const QString& repliesLabel = {}, bool highlighted = false) {
    const QString id = comment.value(QStringLiteral("id")).toString();
    return {{QStringLiteral("kind"), QStringLiteral("comment")}, {QStringLiteral("key"), id}, {QStringLiteral("rootId"), id},
            {QStringLiteral("isReply"), false},                  {QStringLiteral("comment"), comment},
            {QStringLiteral("highlighted"), highlighted},        {QStringLiteral("repliesLabel"), repliesLabel}};
}

// The comment's map says nothing of its parent, so the root's id has to be passed in. The row has
// no `repliesLabel`, which the model then gives as an empty string.
inline QVariantMap replyRow(const QString& rootId, const QVariantMap& comment, bool highlighted = false) {
    return {{QStringLiteral("kind"), QStringLiteral("comment")}, {QStringLiteral("key"), comment.value(QStringLiteral("id"))},
            {QStringLiteral("rootId"), rootId},                  {QStringLiteral("isReply"), true},
            {QStringLiteral("comment"), comment},                {QStringLiteral("highlighted"), highlighted}};
}

// The prefix keeps this key apart from the root's own row, whose key is the bare id: for root "c1"
// the keys are "c1" and "status-c1".
inline QVariantMap statusRow(const QString& rootId, const QString& status) {
    return {{QStringLiteral("kind"), QStringLiteral("threadStatus")}, {QStringLiteral("key"), QStringLiteral("status-") + rootId},
            {QStringLiteral("rootId"), rootId}, {QStringLiteral("threadStatus"), status}};
}

// The start text is part of the key, so two boxes under one root differ when they answer different
// people: root "c1" gives "reply--c1" for an empty start and "reply-@An -c1" for "@An ".
inline QVariantMap replyBoxRow(const QString& rootId, const QString& hint, const QString& startText) {
    return {{QStringLiteral("kind"), QStringLiteral("replyBox")},
            {QStringLiteral("key"), QStringLiteral("reply-") + startText + QStringLiteral("-") + rootId},
            {QStringLiteral("rootId"), rootId},
            {QStringLiteral("replyHint"), hint},
            {QStringLiteral("replyStartText"), startText}};
}

// The rows model with the list state's roles; a row's missing keys read as empty.
class FakeCommentRows : public QAbstractListModel {
    Q_OBJECT
public:
    // The enumerators are unscoped, so inside the class a bare `comment` or `key` means the role
    // number and not a row's value.
    enum Role { kind = Qt::UserRole + 1, key, rootId, isReply, comment, highlighted, repliesLabel, threadStatus, replyHint,
                replyStartText };

    // A flat list: a row has no children, so a valid parent answers 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    // Turns the role number into its name and looks that name up in the row's map, so a row holds
    // just the keys its kind needs. The index must be in range, because `at` does not accept a row
    // outside the list.
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariantMap& row = rows_.at(index.row());
        const QString name = QString::fromUtf8(roleNames().value(role));
        if (row.contains(name)) return row.value(name);
        // The fallbacks keep the type a delegate expects of the role: false for flags, an empty
        // map for the comment, an empty string for the rest. A status row asked for `isReply`
        // gives false, not an undefined value. A role without a name also ends at the empty
        // string.
        if (role == isReply || role == highlighted) return false;
        if (role == comment) return QVariantMap();
        return QString();
    }
    // The names serve twice, as the roles QML sees and as the keys `data` looks up in a row. They
    // must match the keys written by the row functions above exactly; a key spelt differently
    // reads as empty instead of failing.
    QHash<int, QByteArray> roleNames() const override {
        return {{kind, "kind"},
                {key, "key"},
                {rootId, "rootId"},
                {isReply, "isReply"},
                {comment, "comment"},
                {highlighted, "highlighted"},
                {repliesLabel, "repliesLabel"},
                {threadStatus, "threadStatus"},
                {replyHint, "replyHint"},
                {replyStartText, "replyStartText"}};
    }
    // Replaces the whole list in a model reset, so a view drops its delegates and builds them
    // anew. No single insertions or removals are signalled, even when the new rows differ from the
    // old by one.
    void setRows(const QList<QVariantMap>& rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }

private:
    QList<QVariantMap> rows_;
};

// The list state: properties as the test sets them (a signed-in viewer of a title with likes, nothing loaded),
// each call recorded as "name arg arg".
class FakeCommentsList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString titleId MEMBER titleId NOTIFY changed)
    Q_PROPERTY(bool initialLoading MEMBER initialLoading NOTIFY changed)
    Q_PROPERTY(bool loadingMore MEMBER loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasItems MEMBER hasItems NOTIFY changed)
    Q_PROPERTY(bool hasError MEMBER hasError NOTIFY changed)
    Q_PROPERTY(bool errorIsNetwork MEMBER errorIsNetwork NOTIFY changed)
    Q_PROPERTY(bool canLoadMore MEMBER canLoadMore NOTIFY changed)
    Q_PROPERTY(int total MEMBER total NOTIFY changed)
    Q_PROPERTY(QString headerLabel MEMBER headerLabel NOTIFY changed)
    Q_PROPERTY(bool supportsLikes MEMBER supportsLikes NOTIFY changed)
    Q_PROPERTY(QString sort MEMBER sort NOTIFY changed)
    Q_PROPERTY(QString sortLabel MEMBER sortLabel NOTIFY changed)
    Q_PROPERTY(QVariantList sortOptions MEMBER sortOptions NOTIFY changed)
    Q_PROPERTY(bool signedIn MEMBER signedIn NOTIFY changed)
    Q_PROPERTY(QString highlightId MEMBER highlightId NOTIFY changed)
    Q_PROPERTY(QObject* rows READ rowsModel CONSTANT)

public:
    // Writing one of these fields directly from C++ tells QML nothing; bindings read it again
    // after `changed`, which `set` and `show` emit. The fields don't follow each other either: a
    // new `total` leaves `headerLabel` at its old text, and a new `sort` leaves `sortLabel`.
    QString titleId = QStringLiteral("m1");
    bool initialLoading = false;
    bool loadingMore = false;
    bool hasItems = false;
    bool hasError = false;
    bool errorIsNetwork = false;
    bool canLoadMore = false;
    int total = 0;
    QString headerLabel = QStringLiteral("Bình luận · 0");
    bool supportsLikes = true;
    QString sort = QStringLiteral("newest");
    QString sortLabel = QStringLiteral("Mới nhất");
    QVariantList sortOptions{QVariantMap{{QStringLiteral("value"), QStringLiteral("newest")}, {QStringLiteral("label"), QStringLiteral("Mới nhất")}},
                             QVariantMap{{QStringLiteral("value"), QStringLiteral("likes")}, {QStringLiteral("label"), QStringLiteral("Nhiều thích")}}};
    bool signedIn = true;
    QString highlightId;
    // Grows in call order and is not cleared here, so a test comparing the whole list sees earlier
    // calls too.
    QStringList calls;
    FakeCommentRows rows;

    // The model is a member, so the pointer stays the same and lives as long as the list state.
    // That is why the property can be CONSTANT while the rows inside it change.
    QObject* rowsModel() { return &rows; }
    // Shows these rows; hasItems follows.
    void show(const QList<QVariantMap>& shown) {
        // The rows go in before the signal, so a view reacting to `changed` finds `hasItems` and
        // the model in agreement. `total` and `headerLabel` are left for the test to set.
        rows.setRows(shown);
        hasItems = !shown.isEmpty();
        emit changed();
    }
    // The name must be a declared property: for another name, such as `names`, setProperty makes a
    // dynamic property and leaves the field alone. The extra emit also makes bindings read again
    // when the value is unchanged, or when other fields were written directly beforehand.
    void set(const char* name, const QVariant& value) {
        setProperty(name, value);
        emit changed();
    }

    Q_INVOKABLE void loadMore() { calls << QStringLiteral("loadMore"); }
    Q_INVOKABLE void retry() { calls << QStringLiteral("retry"); }
    // `sort` and `sortLabel` stay as they were, so a view goes on showing the old order until the
    // test sets the new one.
    Q_INVOKABLE void setSort(const QString& value) { calls << QStringLiteral("setSort ") + value; }
    Q_INVOKABLE void toggleReplies(const QString& id) { calls << QStringLiteral("toggleReplies ") + id; }
    Q_INVOKABLE void loadMoreReplies(const QString& id) { calls << QStringLiteral("loadMoreReplies ") + id; }
    Q_INVOKABLE void openThreadWhenLoaded(const QString& thread, const QString& highlight) {
        // Both places are filled in one call, so a "%2" inside the first id would be kept as text.
        // An empty highlight leaves the record with a space at its end.
        calls << QStringLiteral("openThreadWhenLoaded %1 %2").arg(thread, highlight);
    }
    Q_INVOKABLE void refresh() { calls << QStringLiteral("refresh"); }
    // The gate for `openReply` and `like`: signed out, the record gets "signIn" and the action
    // itself is not recorded. `remove` and `report` don't pass through it and are recorded either
    // way.
    Q_INVOKABLE bool requireLogin() {
        if (!signedIn) calls << QStringLiteral("signIn");
        return signedIn;
    }
    Q_INVOKABLE void openReply(const QString& rootId, const QString& startText) {
        // The brackets make an empty start text visible: "openReply c1 []" against "openReply c1
        // [@An ]".
        if (requireLogin()) calls << QStringLiteral("openReply %1 [%2]").arg(rootId, startText);
    }
    Q_INVOKABLE void closeReply() { calls << QStringLiteral("closeReply"); }
    // "@<name> " for a reply, as the state answers: the test names replies "r…" and their authors in `names`.
    Q_INVOKABLE QString replyStartFor(const QString& id) const {
        return names.contains(id) ? QStringLiteral("@") + names.value(id) + QStringLiteral(" ") : QString();
    }
    Q_INVOKABLE void like(const QString& id) {
        if (requireLogin()) calls << QStringLiteral("like ") + id;
    }
    Q_INVOKABLE void remove(const QString& id, const QString& parentId) {
        // Recorded and no more: the row stays in the model until the test calls `show` again. An
        // empty parent shows as "[]".
        calls << QStringLiteral("remove %1 [%2]").arg(id, parentId);
    }
    Q_INVOKABLE void report(const QString& id, const QString& reason) {
        calls << QStringLiteral("report %1 [%2]").arg(id, reason);
    }

    // Author names by comment id, filled by the test. `show` does not derive them from the rows,
    // so a reply row without an entry here answers an empty start text.
    QHash<QString, QString> names;

signals:
    void changed();
};

// A comment box's state: the mode and busy flag the test sets; submit and signIn only recorded. Every box
// made is listed in `made` while it lives.
class FakeComposerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString titleId MEMBER titleId NOTIFY changed)
    Q_PROPERTY(QString parentId MEMBER parentId NOTIFY changed)
    Q_PROPERTY(QObject* view MEMBER view NOTIFY changed)
    Q_PROPERTY(QString areaMode MEMBER areaMode NOTIFY changed)
    Q_PROPERTY(bool busy MEMBER busy NOTIFY changed)
    Q_PROPERTY(QString error MEMBER error NOTIFY changed)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
    // Views create these boxes themselves, so the test finds them through `made`. Appending here
    // puts the newest last, and the destructor takes the box out again, so the list holds no
    // pointer to a deleted box.
    explicit FakeComposerState(QObject* parent = nullptr) : QObject(parent) { made().append(this); }
    ~FakeComposerState() override { made().removeAll(this); }
    // The list points at the boxes without owning them. It is shared by the whole process, so a
    // box that outlives its test is still listed in the next one.
    static QList<FakeComposerState*>& made() {
        static QList<FakeComposerState*> boxes;
        return boxes;
    }
    // Copied into `areaMode` when a box is made, so a test sets it before the view loads to decide
    // the mode from the first frame. Boxes already made keep theirs, and the value stays for later
    // tests until it is set back.
    static inline QString defaultMode = QStringLiteral("composer");

    QString titleId;
    QString parentId;
    QObject* view = nullptr;
    QString areaMode = defaultMode;
    bool busy = false;
    QString error;
    QStringList calls;

    int maxLength() const { return 1000; }
    // Works as in the list state: a declared property name, then a `changed` in any case.
    void set(const char* name, const QVariant& value) {
        setProperty(name, value);
        emit changed();
    }
    // Leaves `busy` and `error` alone and does not emit `sent`. A test that wants the view to see
    // a post finish sets the properties and emits the signal itself.
    Q_INVOKABLE void submit(const QString& text) { calls << QStringLiteral("submit ") + text; }
    Q_INVOKABLE void signIn() { calls << QStringLiteral("signIn"); }

signals:
    void changed();
    void sent();
};

// Has to run before a QML document that imports CommentsFakes is loaded, since the import finds
// its types here. The rows model needs no registration: QML does not create it but gets it from
// the list state's `rows`.
inline void registerCommentFakes() {
    qmlRegisterType<FakeCommentsList>("CommentsFakes", 1, 0, "FakeCommentsList");
    qmlRegisterType<FakeComposerState>("CommentsFakes", 1, 0, "FakeComposerState");
}

}  // namespace tavirelo::test
