/*
 * Gives a screen state its provider scope and turns stories and failures into the plain maps QML
 * reads. The scope comes in through attach, called directly or from componentComplete, and is
 * stored before start runs, so a subclass can use scope() there. The two converters keep no state.
 */
#include "features/stories/story_screen_state.h"

#include "core/network/api_exception.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>

namespace tavirelo {

using namespace Qt::StringLiterals;

void StoryScreenState::attach(ProviderScope& scope) {
    // The first scope wins: a later call, such as page completion after a test attached its own,
    // neither replaces it nor runs start again.
    if (scope_) return;
    scope_ = &scope;
    start();
}

void StoryScreenState::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "story: giao diện chưa được gắn với phạm vi provider";
}

QVariant storyErrorValue(const std::exception_ptr& error) {
    // A variant holding nullptr reaches QML as null, while an empty QVariant, as used below for a
    // missing status code, reads as undefined.
    if (!error) return QVariant::fromValue(nullptr);
    try {
        std::rethrow_exception(error);
    } catch (const network::ApiException& failure) {
        return QVariantMap{{u"code"_s, failure.code()},
                           {u"message"_s, failure.message()},
                           {u"statusCode"_s, failure.statusCode() ? QVariant(*failure.statusCode()) : QVariant()},
                           {u"isNetwork"_s, failure.isNetwork()}};
    } catch (...) {
        return QVariantMap{{u"message"_s, describeError(error)}};
    }
}

QVariantMap storyToVariant(const Story& story) {
    QVariantList voices;
    for (const StoryVoice& voice : story.voices)
        voices.append(QVariantMap{{u"key"_s, voice.key}, {u"name"_s, voice.name}, {u"label"_s, voice.label()}});
    return {{u"slug"_s, story.slug},
            {u"title"_s, story.title},
            {u"author"_s, story.author},
            {u"authorSlug"_s, story.authorSlug},
            {u"series"_s, story.series},
            {u"chapterCount"_s, story.chapterCount},
            {u"audioChapterCount"_s, story.audioChapterCount},
            {u"parts"_s, toVariantList(story.parts)},
            {u"voices"_s, voices},
            {u"movieAlias"_s, story.movie ? story.movie->alias : QString()}};
}

}  // namespace tavirelo
