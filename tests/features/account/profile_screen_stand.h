// The profile page in the routed application against the local stand-in, with a picker that answers what
// the test sets instead of the file dialog.
#pragma once

#include "account_screen_stand.h"
#include "data/session/signed_in_provider.h"
#include "features/account/profile/avatar_image.h"

namespace tavirelo::test {

class ScriptedAvatarPicker final : public account::profile::AvatarPicker {
public:
    // What the next pick gives: a picture, none (cancelled), or the failure it throws.
    std::optional<QByteArray> picture;
    std::exception_ptr failure;
    int picks = 0;

    QCoro::Task<std::optional<account::profile::PickedImage>> pick() override {
        ++picks;
        if (failure) std::rethrow_exception(failure);
        if (!picture) co_return std::nullopt;
        co_return account::profile::PickedImage{*picture};
    }
};

struct ProfileScreenStand : AccountScreenStand {
    ScriptedAvatarPicker picker;

    explicit ProfileScreenStand() { extraOverrides = {account::profile::avatarPickerProvider.overrideWithValue(&picker)}; }

    // A new viewer signed in, the page open in a window of the size; false when the window never showed.
    bool openProfile(QSize size) {
        signIn();
        open(QStringLiteral("/ho-so"), size);
        return QTest::qWaitForWindowExposed(view.get());
    }
    std::optional<AppUser> user() {
        const std::optional<auth::SignedIn> signedIn = scope->read(auth::signedInProvider);
        return signedIn ? std::optional(signedIn->user) : std::nullopt;
    }
    QQuickItem* nameInput() const { return find(find(QStringLiteral("profile-name")), QStringLiteral("kx-field-input")); }
    // Replaces the name field's text as a user would: everything selected, then the keys.
    void retype(const QString& text) {
        QQuickItem* input = nameInput();
        clickCentre(view.get(), input);
        QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view.get(), Qt::Key_Delete);
        typeInto(input, text, false);
    }
};

}  // namespace tavirelo::test
