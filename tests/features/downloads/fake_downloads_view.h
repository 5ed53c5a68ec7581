// A downloads view for flow tests: it records every question, navigation, picker, sheet and message, and
// answers from what the test queued (a question unanswered is dismissed; the sheet is handed to `onSheet`,
// and a submit it starts is awaited).
#pragma once

#include "features/downloads/confirm_download_sheet_model.h"
#include "features/downloads/downloads_view.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QStringList>

#include <functional>

namespace tavirelo::test {

struct FakeDownloadsView final : downloads::DownloadsView {
    bool shown = true;
    // "push /x", "go /x", "confirm <title>", "notice <title>: <message>", "pick", "sheet", "snack <text>", "toast <text>"
    QStringList log;
    QList<downloads::DownloadsQuestion> questions;
    QList<bool> answers;
    std::optional<QString> pickAnswer;  // the id chosen in the picker, none to dismiss it
    QList<offline::StorageLocation> pickerOffered;
    QString pickerConfirmLabel;
    // Drives the sheet; it closes with the count the model finished with, or dismissed when it gives none.
    std::function<void(downloads::ConfirmDownloadSheetModel&)> onSheet;

    QStringList entries(const QString& prefix) const {
        QStringList found;
        for (const QString& entry : log)
            if (entry.startsWith(prefix)) found.append(entry.mid(prefix.size()));
        return found;
    }

    bool mounted() const override { return shown; }
    void push(const QString& location) override { log << QStringLiteral("push ") + location; }
    void go(const QString& location) override { log << QStringLiteral("go ") + location; }
    QCoro::Task<bool> confirm(downloads::DownloadsQuestion question) override {
        log << QStringLiteral("confirm ") + question.title;
        questions.append(question);
        co_return answers.isEmpty() ? false : answers.takeFirst();
    }
    QCoro::Task<> notice(QString title, QString message) override {
        log << QStringLiteral("notice ") + title + QStringLiteral(": ") + message;
        co_return;
    }
    QCoro::Task<std::optional<offline::StorageLocation>> pickStorage(QList<offline::StorageLocation> locations,
                                                                    offline::StorageLocation, QString confirmLabel) override {
        log << QStringLiteral("pick");
        pickerOffered = locations;
        pickerConfirmLabel = confirmLabel;
        for (const offline::StorageLocation& location : locations)
            if (pickAnswer && location.id == *pickAnswer) co_return location;
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<int>> showConfirmSheet(downloads::ConfirmDownloadSheetModel* sheet) override {
        log << QStringLiteral("sheet");
        std::optional<int> closedWith;
        QObject::connect(sheet, &downloads::ConfirmDownloadSheetModel::finished, sheet,
                         [&closedWith](int count) { closedWith = count; });
        if (onSheet) onSheet(*sheet);
        if (sheet->busy() && !closedWith) co_return co_await qCoro(sheet, &downloads::ConfirmDownloadSheetModel::finished);
        co_return closedWith;
    }
    void showSnackBar(QString message, QString actionLabel, QString actionLocation) override {
        log << QStringLiteral("snack ") + message + QStringLiteral(" | ") + actionLabel + QStringLiteral(" → ") + actionLocation;
    }
    void showToast(QString message) override { log << QStringLiteral("toast ") + message; }
};

}  // namespace tavirelo::test
