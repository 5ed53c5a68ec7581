#pragma once

// What the story screens' C++ states share: each is made by its QML page, finds the page's provider scope
// when the page is complete (or is given one by a test) and then starts listening to what it shows. Every
// listener runs on the UI thread and goes with the state.
//
//     StoryDetailState { id: state; slug: root.slug }
//     Text { text: state.story ? state.story.title : "Truyện" }

#include "data/story/story.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>

#include <exception>

namespace tavirelo {

class StoryScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    using QObject::QObject;

    // Starts with this scope instead of the page's (tests without a view).
    void attach(ProviderScope& scope);

    void classBegin() override {}
    void componentComplete() override;

protected:
    virtual void start() = 0;
    ProviderScope* scope() const { return scope_; }

private:
    ProviderScope* scope_ = nullptr;
};

// A failure as the story error view reads it: { code, message, statusCode, isNetwork } for a failure of the
// service, { message } for any other; null for none.
QVariant storyErrorValue(const std::exception_ptr& error);

// A story as the screens read it: { slug, title, author, authorSlug, series, chapterCount,
// audioChapterCount, parts: [StoryPart], voices: [{ key, name, label }], movieAlias ("" without a film) }.
QVariantMap storyToVariant(const Story& story);

// A list of values as QML reads them.
template <typename T>
QVariantList toVariantList(const QList<T>& values) {
    QVariantList list;
    list.reserve(values.size());
    for (const T& value : values) list.append(QVariant::fromValue(value));
    return list;
}

}  // namespace tavirelo
