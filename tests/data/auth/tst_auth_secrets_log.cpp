// No password, security answer or token reaches the diagnostics of the client or of the stand-in during a
// sign-in (also a refused one), a password change and a password reset.

#include "auth_stand.h"
#include "toolkit/async/errors.h"

#include <QtCore/QLoggingCategory>
#include <QtTest/QtTest>

using namespace tavirelo;
using test::AuthStand;
using test::waitForTask;

namespace {

QStringList* capturedLines = nullptr;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // The category may be null, in which case the line starts with a blank. The text is kept in
    // full, as a shortened line could hide a secret.
    capturedLines->append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
}

}  // namespace

class TestAuthSecretsLog : public QObject {
    Q_OBJECT

private slots:
    void noSecretIsPrinted() {
        QStringList client;
        capturedLines = &client;
        // Turns on every level of the program's categories, debug included, since a line that is
        // filtered out would never reach the search below.
        QLoggingCategory::setFilterRules(QStringLiteral("tavirelo.*=true"));
        const QtMessageHandler previous = qInstallMessageHandler(capture);

        AuthStand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        const QString email = s.newAccount();
        const QString secondPassword = QStringLiteral("Đổi-lần-một 2025");
        const QString thirdPassword = QStringLiteral("Quên rồi đặt lại 77");
        // The password is listed both as typed and trimmed, so a printed copy that lost its outer
        // blanks is found too.
        QStringList secrets{AuthStand::kPassword, AuthStand::kPassword.trimmed(), AuthStand::kAnswer, secondPassword, thirdPassword};

        try {
            // A wrong password, which has to stay out of the logs as well. The caught error is
            // printed on purpose: its description is one of the places where the typed password
            // could surface.
            waitForTask(s.auth.login(email, QStringLiteral("Sai-mật-khẩu-99")));
        } catch (...) {
            qWarning().noquote() << "Đăng nhập lỗi:" << describeError(std::current_exception());
        }
        secrets << QStringLiteral("Sai-mật-khẩu-99");
        const auth::AuthSession session = waitForTask(s.auth.login(email, AuthStand::kPassword));
        secrets << session.tokens.accessToken << session.tokens.refreshToken;
        waitForTask(s.auth.changePassword(AuthStand::kPassword, secondPassword));
        // Read from the store after the change, so the tokens held at this point are searched for
        // along with those of the sign-in.
        secrets << s.tokens->current()->accessToken << s.tokens->current()->refreshToken;
        try {
            waitForTask(s.auth.forgotReset(email, QStringLiteral("Chó Vàng"), thirdPassword));
        } catch (...) {
            qWarning().noquote() << "Đặt lại mật khẩu lỗi:" << describeError(std::current_exception());
        }
        secrets << QStringLiteral("Chó Vàng");
        waitForTask(s.auth.forgotReset(email, AuthStand::kAnswer, thirdPassword));
        waitForTask(s.auth.login(email, thirdPassword));
        secrets << s.tokens->current()->accessToken << s.tokens->current()->refreshToken;
        waitForTask(s.auth.logout());

        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        const QString server = QString::fromUtf8(s.server.output());
        QVERIFY2(server.contains(QStringLiteral("POST /api/v1/auth/change-password 200")), qPrintable(server));
        // The same proof for the client: the refused sign-in threw and its line went through the
        // handler.
        QVERIFY(client.join('\n').contains(QStringLiteral("Đăng nhập lỗi:")));
        for (const QString& secret : secrets) {
            QVERIFY2(!server.contains(secret), qPrintable(QStringLiteral("the stand-in printed a secret:\n") + server));
            // Covers a secret logged in percent-encoded form, where a blank reads %20 and a letter
            // such as Đ reads %C4%90.
            QVERIFY2(!server.contains(QString::fromLatin1(secret.toUtf8().toPercentEncoding())), "the stand-in printed an encoded secret");
            QVERIFY2(!client.join('\n').contains(secret), qPrintable(QStringLiteral("the client printed a secret:\n") + client.join('\n')));
        }
    }
};

QTEST_GUILESS_MAIN(TestAuthSecretsLog)
#include "tst_auth_secrets_log.moc"
