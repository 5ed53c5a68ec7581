import QtQuick
import QtTest
import Tavirelo

// What the approval page reaches of the code rules from QML.
TestCase {
    name: "TvCodeInputViews"

    function test_formatsNormalisesAndReadsScannedCodes() {
        compare(TvCodeInput.format("ab-cd-ef-gh-jk"), "ABCD-EFGH")
        compare(TvCodeInput.normalize("abcd efgh"), "ABCD-EFGH")
        compare(TvCodeInput.normalize("ABCD-EFG"), "")
        compare(TvCodeInput.fromQr("https://api.tavirelo.vn/tv?code=ABCD-EFGH"), "ABCD-EFGH")
        compare(TvCodeInput.fromQr("không phải mã"), "")
    }
}
