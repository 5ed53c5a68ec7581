import QtQuick
import QtTest
import Tavirelo

// What the sign-in screens reach of the flow from QML: "from" of the page's route, the path builder and
// the input rules.
TestCase {
    name: "SignInFlowViews"

    Item {
        id: page
        property var routeState: ({ location: "/dang-nhap?from=%2Fda-tai" })
        Item { id: field }
    }
    Item { id: outside }

    function test_readsFromOfThePageAbove() {
        compare(SignInFlow.currentFrom(field), "/da-tai")
        compare(SignInFlow.currentFrom(outside), "")
        page.routeState = { location: "/dang-nhap?from=" }
        compare(SignInFlow.currentFrom(field), "")
    }

    function test_buildsPathsAndChecksInput() {
        compare(SignInFlow.pathWithFrom("/quen-mat-khau", "/da-tai"), "/quen-mat-khau?from=%2Fda-tai")
        compare(SignInFlow.pathWithFrom("/quen-mat-khau", "//x"), "/quen-mat-khau")
        compare(AuthValidators.login(" "), "Vui lòng nhập email hoặc tên đăng nhập.")
        compare(AuthValidators.newPassword("        "), "")
        compare(AuthValidators.confirmPassword("a", "b"), "Mật khẩu nhập lại không khớp.")
    }
}
