// Who is signed in, as the test says: override auth::signedInProvider with the value of testUserProvider and
// sign users in and out through its notifier.
//
//     auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(test::testUserProvider); })
//     scope.notifier(test::testUserProvider)->signIn(userId);
#pragma once

#include "data/session/signed_in_provider.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::test {

class TestUser : public Notifier<std::optional<auth::SignedIn>> {
public:
    std::optional<auth::SignedIn> build(Ref&) override { return std::nullopt; }
    void signIn(const QString& id) {
        auth::SignedIn signedIn;
        signedIn.user.id = id;
        setState(signedIn);
    }
    void signOut() { setState(std::nullopt); }
};
inline const auto testUserProvider = NotifierProvider<TestUser>(QStringLiteral("testUserProvider"));

}  // namespace tavirelo::test
