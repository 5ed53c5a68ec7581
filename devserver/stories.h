// The stories of fixtures/stories.json: the catalogue with its search and author filter
// (/api/v1/stories), the authors and the narrator voices (/api/v1/stories/authors, /voices), each story
// (/api/v1/stories/{slug}), its chapter list (/chapters?from=&limit=) and chapters
// (/chapters/{n}) with Vietnamese text made from the story's paragraphs and, for the narrated ones, the
// addresses of their audio parts. The parts are the files scripts/setup.d/story-audio.sh made in
// <media>/story/<slug>/, served with byte ranges under /api/v1/stories/audio/ and /media/story/.
// Every story endpoint is public.
#pragma once

#include "endpoints.h"
#include "media_files.h"
#include "router.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace tavirelo::devserver {

class Stories {
public:
    Stories(const QString& mediaDir, const Endpoints& endpoints);
    void registerRoutes(Router& api);

private:
    HttpResponse list(const HttpRequest& request) const;
    HttpResponse authors() const;
    HttpResponse voices() const;
    HttpResponse detail(const HttpRequest& request) const;
    HttpResponse chapters(const HttpRequest& request) const;
    HttpResponse chapter(const HttpRequest& request) const;

    const QJsonObject* story(const QString& slug) const;
    // The story as the catalogue lists it.
    QJsonObject summary(const QJsonObject& story, const HttpRequest& request) const;
    // The narrations of chapter n, each with its parts' addresses in the form the fixture names.
    QJsonArray narrations(const QJsonObject& story, int n) const;

    const Endpoints& endpoints_;
    MediaFiles audio_;
    QList<QJsonObject> stories_;
    QJsonArray voices_;
};

}  // namespace tavirelo::devserver
