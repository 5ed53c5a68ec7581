// The standard message and method codecs: round trips, exact bytes, and bad input that must fail cleanly.

#include "same_value.h"

#include "toolkit/channel/standard_message_codec.h"
#include "toolkit/channel/standard_method_codec.h"

#include <QtCore/QUrl>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <random>

using namespace tavirelo::channel;
using Kind = CodecError::Kind;

// Lets the error kind be a column in the data tables; it must stand at global scope, outside the
// namespaces.
Q_DECLARE_METATYPE(tavirelo::channel::CodecError::Kind)

namespace {

// Wraps a null value in the given number of lists: 0 gives a bare null, 2 gives [[null]]. Tests at
// the depth limit use maxDepth and maxDepth + 1.
QVariant nested(int depth) {
    QVariant value;
    for (int i = 0; i < depth; ++i) value = QVariantList{value};
    return value;
}

// Repeats the decoded bytes, not the hex text. For example "0c01" three times gives 0c010c010c01,
// three lists that each open the next one as their single element.
QByteArray repeatHex(const char* hex, int times) {
    return QByteArray::fromHex(hex).repeated(times);
}

// A map that holds one value of every type, nested in lists and maps.
QVariant everyType() {
    // The shifts are done on 64-bit operands, since 1 << 40 would overflow an int. The byte array
    // passes its length of 3 because its first byte is NUL and would otherwise end the text at
    // once.
    return QVariantMap{
        {QStringLiteral("null"), QVariant()},
        {QStringLiteral("bools"), QVariantList{true, false}},
        {QStringLiteral("int32"), -7},
        {QStringLiteral("int64"), qlonglong(1) << 40},
        {QStringLiteral("double"), 2.5},
        {QStringLiteral("text"), QStringLiteral("Phim hoạt hình")},
        {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("int32s"), QVariant::fromValue(QList<qint32>{1, -1})},
        {QStringLiteral("int64s"), QVariant::fromValue(QList<qint64>{qint64(1) << 50})},
        {QStringLiteral("doubles"), QVariant::fromValue(QList<double>{0.5, -0.25})},
        {QStringLiteral("map"), QVariantMap{{QStringLiteral("list"), QVariantList{QVariantMap{}, QVariantList{}}}}},
    };
}

}  // namespace

// Most tests are pairs: a _data function fills a table and the function of the same name runs once
// per row. Valid values are checked by round trip and against fixed bytes, and bad input by error
// kind and, for plain values, by offset. The method codec tests then build on the same value
// format, and a random test runs through the value, call and envelope decoders.
class TestStandardCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null") << QVariant();
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("int32 0") << QVariant(0);
        QTest::newRow("int32 min") << QVariant(std::numeric_limits<qint32>::min());
        QTest::newRow("int32 max") << QVariant(std::numeric_limits<qint32>::max());
        // Zero would fit in an int32, so this row shows that the width of a signed integer follows
        // its type and not its size.
        QTest::newRow("int64 0 stays int64") << QVariant(qlonglong(0));
        QTest::newRow("int64 min") << QVariant(std::numeric_limits<qlonglong>::min());
        QTest::newRow("int64 max") << QVariant(std::numeric_limits<qlonglong>::max());
        QTest::newRow("double") << QVariant(3.141592653589793);
        // Plain == is no use for this row or the NaN one: -0.0 equals 0.0, and NaN does not equal
        // itself. The result is judged by sameValue instead.
        QTest::newRow("double -0") << QVariant(-0.0);
        QTest::newRow("double smallest") << QVariant(std::numeric_limits<double>::denorm_min());
        QTest::newRow("double infinity") << QVariant(-std::numeric_limits<double>::infinity());
        QTest::newRow("double NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("empty string") << QVariant(QStringLiteral(""));
        QTest::newRow("Vietnamese string") << QVariant(QStringLiteral("Không có cửa sổ hình này."));
        // The literal keeps its embedded NUL because its size comes from the array, not from a
        // terminator. With the emoji as a surrogate pair the string has five UTF-16 units and ends
        // in another NUL, so code that stops at a NUL would lose text.
        QTest::newRow("emoji and NUL") << QVariant(QStringLiteral("🎬\0x").append(QChar(0)));
        // Qt's UTF-8 conversion can drop a leading U+FEFF as an encoding mark. Here it is part of
        // the text and must survive.
        QTest::newRow("leading byte-order mark") << QVariant(QString(QChar(0xfeff)) + QStringLiteral("a"));
        // These four lengths sit on both sides of the size prefix limits: up to 253 takes one
        // byte, 254 to 65535 takes a marker and two bytes, and from 65536 on a marker and four
        // bytes.
        QTest::newRow("string of 253 bytes") << QVariant(QString(253, u'a'));
        QTest::newRow("string of 254 bytes") << QVariant(QString(254, u'a'));
        QTest::newRow("string of 65535 bytes") << QVariant(QString(65535, u'a'));
        QTest::newRow("string of 65536 bytes") << QVariant(QString(65536, u'a'));
        QByteArray allBytes;
        // The cast wraps after 255, so 300 bytes cover each byte value and also push the length
        // past the one-byte size prefix.
        for (int i = 0; i < 300; ++i) allBytes.append(char(i));
        QTest::newRow("empty bytes") << QVariant(QByteArray(""));
        QTest::newRow("bytes") << QVariant(allBytes);
        QTest::newRow("int32 list") << QVariant::fromValue(QList<qint32>{std::numeric_limits<qint32>::min(), 0, 7});
        // With no elements to judge by, the element type can come back only from the list's own
        // tag.
        QTest::newRow("empty int32 list") << QVariant::fromValue(QList<qint32>{});
        QTest::newRow("int64 list") << QVariant::fromValue(QList<qint64>{std::numeric_limits<qint64>::max(), -1});
        QTest::newRow("float64 list") << QVariant::fromValue(QList<double>{1.5, std::nan(""), -0.0});
        QTest::newRow("empty list") << QVariant(QVariantList{});
        QTest::newRow("mixed list") << QVariant(QVariantList{QVariant(), true, 1, qlonglong(2), 1.5, QStringLiteral("x")});
        QVariantList longList;
        // Long enough that the element count, like a string length, needs the three-byte prefix.
        for (int i = 0; i < 300; ++i) longList.append(i);
        QTest::newRow("list of 300") << QVariant(longList);
        // Doubles and typed lists at every alignment: padding counts from the start of the buffer.
        QTest::newRow("alignment") << QVariant(QVariantList{
            QStringLiteral("ab"), 1.5, QStringLiteral("abc"), QVariant::fromValue(QList<double>{2.5}), QStringLiteral("a"),
            QVariant::fromValue(QList<qint32>{7}), true, QVariant::fromValue(QList<qint64>{9}), 0.25});
        QTest::newRow("empty map") << QVariant(QVariantMap{});
        QTest::newRow("display info") << QVariant(QVariantMap{
            {QStringLiteral("found"), true}, {QStringLiteral("hdrActive"), false}, {QStringLiteral("bitsPerColor"), 10},
            {QStringLiteral("maxLuminance"), 1015.5}, {QStringLiteral("minLuminance"), 0.01},
            {QStringLiteral("maxFullFrameLuminance"), 600.0}, {QStringLiteral("deviceName"), QStringLiteral("\\\\.\\DISPLAY1")},
            {QStringLiteral("error"), QStringLiteral("")}});
        QTest::newRow("geometry") << QVariant(QVariantMap{
            {QStringLiteral("id"), qlonglong(3)}, {QStringLiteral("visible"), true},
            {QStringLiteral("video"), QVariantList{0, 0, 1920, 1080}}, {QStringLiteral("clip"), QVariantList{-100000, 0, 100000, 1}}});
        QTest::newRow("every type nested") << everyType();
        // Just at the limit, so both encoder and decoder must accept it. The rows with one level
        // more expect TooDeep from each.
        QTest::newRow("deepest nesting allowed") << nested(StandardMessageCodec::maxDepth);
    }

    void roundTrip() {
        QFETCH(QVariant, value);
        const CodecResult<QByteArray> bytes = StandardMessageCodec::encode(value);
        // A failed QVERIFY2 returns from the test function, so the dereference below is not
        // reached without a value.
        QVERIFY2(bytes, whyNot(bytes).constData());
        const CodecResult<QVariant> decoded = StandardMessageCodec::decode(*bytes);
        QVERIFY2(decoded, whyNot(decoded).constData());
        QVERIFY2(sameValue(*decoded, value), describe(*decoded));
    }

    // These source types have no wire form of their own, so they come back as the nearest type
    // that has one. The second column is what the decoder must return, not what was put in.
    void encodingNormalisesTypes_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("decoded");
        QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << QVariant();
        QTest::newRow("short") << QVariant::fromValue<short>(-3) << QVariant(-3);
        QTest::newRow("small unsigned") << QVariant(7u) << QVariant(7);
        // An unsigned int is placed by value: 7 fits in an int32, while 4000000000 is above
        // 2147483647 and must widen to int64 to avoid turning negative. An unsigned 64-bit value
        // becomes int64 even when it is as small as 5.
        QTest::newRow("large unsigned") << QVariant(4000000000u) << QVariant(qlonglong(4000000000));
        QTest::newRow("unsigned 64") << QVariant(qulonglong(5)) << QVariant(qlonglong(5));
        QTest::newRow("float") << QVariant(0.5f) << QVariant(0.5);
        QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a")}) << QVariant(QVariantList{QStringLiteral("a")});
        QTest::newRow("hash") << QVariant(QVariantHash{{QStringLiteral("k"), 1}}) << QVariant(QVariantMap{{QStringLiteral("k"), 1}});
    }

    void encodingNormalisesTypes() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, decoded);
        // The encode result is dereferenced unchecked, so each row of this table must be
        // encodable.
        const CodecResult<QVariant> result = StandardMessageCodec::decode(*StandardMessageCodec::encode(value));
        QVERIFY(result);
        QVERIFY2(sameValue(*result, decoded), describe(*result));
    }

    void unencodableValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("url") << QVariant(QUrl(QStringLiteral("https://a"))) << Kind::UnsupportedType;
        // A bad value deep inside a container must fail the whole encoding, with the kind of the
        // inner fault.
        QTest::newRow("url inside a map") << QVariant(QVariantMap{{QStringLiteral("u"), QUrl()}}) << Kind::UnsupportedType;
        // The largest unsigned 64-bit value has no int64 counterpart; wrapping it would silently
        // send -1.
        QTest::newRow("unsigned 64 above int64") << QVariant(std::numeric_limits<qulonglong>::max()) << Kind::TooLarge;
        QTest::newRow("too deep") << nested(StandardMessageCodec::maxDepth + 1) << Kind::TooDeep;
    }

    void unencodableValues() {
        QFETCH(QVariant, value);
        QFETCH(Kind, kind);
        const CodecResult<QByteArray> bytes = StandardMessageCodec::encode(value);
        QVERIFY(!bytes);
        QCOMPARE(bytes.error().kind, kind);
        QVERIFY(!bytes.error().message().isEmpty());
    }

    // The byte format, value by value.
    void exactBytes_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("null") << QVariant() << QByteArray::fromHex("00");
        QTest::newRow("true") << QVariant(true) << QByteArray::fromHex("01");
        QTest::newRow("false") << QVariant(false) << QByteArray::fromHex("02");
        QTest::newRow("int32 1") << QVariant(1) << QByteArray::fromHex("0301000000");
        QTest::newRow("int32 -2") << QVariant(-2) << QByteArray::fromHex("03feffffff");
        // Integers are little-endian: after tag 04 come four zero bytes for the low half, then
        // 01000000 for the high half.
        QTest::newRow("int64 2^32") << QVariant(qlonglong(1) << 32) << QByteArray::fromHex("040000000001000000");
        // The tag sits at offset 0, so seven zero bytes follow to bring the number to offset 8.
        // The number itself is 3ff0000000000000, written lowest byte first.
        QTest::newRow("double 1 padded to 8") << QVariant(1.0) << QByteArray::fromHex("0600000000000000000000000000f03f");
        // The size counts UTF-8 bytes, not characters: "hé" has two characters, but é takes c3a9,
        // so the prefix is 03.
        QTest::newRow("string hé") << QVariant(QStringLiteral("hé")) << QByteArray::fromHex("070368c3a9");
        // The first fe is the marker for a two-byte size, and the next two bytes, fe00, are 254 in
        // little-endian order. In the next row ff marks a four-byte size, and 00000100 is 65536.
        QTest::newRow("size 254 takes 3 bytes") << QVariant(QString(254, u'a')) << QByteArray::fromHex("07fefe00") + QByteArray(254, 'a');
        QTest::newRow("size 65536 takes 5 bytes") << QVariant(QString(65536, u'a')) << QByteArray::fromHex("07ff00000100") + QByteArray(65536, 'a');
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02")) << QByteArray::fromHex("08020102");
        // Tag and count take offsets 0 and 1, so two zero bytes bring the first element to offset
        // 4. The 64-bit lists below need six, to reach offset 8.
        QTest::newRow("int32 list padded to 4") << QVariant::fromValue(QList<qint32>{1}) << QByteArray::fromHex("0901000001000000");
        QTest::newRow("int64 list padded to 8") << QVariant::fromValue(QList<qint64>{-1}) << QByteArray::fromHex("0a01000000000000ffffffffffffffff");
        QTest::newRow("float64 list padded to 8") << QVariant::fromValue(QList<double>{1.0}) << QByteArray::fromHex("0b01000000000000000000000000f03f");
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a")}) << QByteArray::fromHex("0c020301000000070161");
        // The list header, the string "a" and the double's tag take six bytes, so two bytes of
        // padding follow. Counted from the start of the double it would be seven, which would put
        // the number in the wrong place for a reader.
        QTest::newRow("double inside a list") << QVariant(QVariantList{QStringLiteral("a"), 1.0}) << QByteArray::fromHex("0c02070161060000000000000000f03f");
        // A key is a full string value with its own tag: 0d01 opens a map of one pair, 070161 is
        // the key "a", and 01 is true.
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), true}}) << QByteArray::fromHex("0d0107016101");
    }

    void exactBytes() {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, bytes);
        // Compares hex text so that a mismatch prints readable bytes.
        QCOMPARE(StandardMessageCodec::encode(value).value().toHex(), bytes.toHex());
        // Decodes the expected bytes, not the encoder's output, so a mistake made alike in both
        // directions cannot hide.
        QVERIFY(sameValue(StandardMessageCodec::decode(bytes).value(), value));
    }

    void malformed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Kind>("kind");
        // Where decoding gave up. For a wrong tag it is the tag itself; for missing bytes it is
        // the place where the read that ran short began.
        QTest::addColumn<int>("offset");
        QTest::newRow("nothing") << QByteArray() << Kind::Truncated << 0;
        QTest::newRow("large-integer tag") << QByteArray::fromHex("05") << Kind::UnknownTag << 0;
        QTest::newRow("float32 list tag") << QByteArray::fromHex("0e00") << Kind::UnknownTag << 0;
        QTest::newRow("tag 255 in a list") << QByteArray::fromHex("0c01ff") << Kind::UnknownTag << 2;
        QTest::newRow("short int32") << QByteArray::fromHex("030100") << Kind::Truncated << 1;
        QTest::newRow("short int64") << QByteArray::fromHex("0401000000") << Kind::Truncated << 1;
        // Seven padding bytes are needed after the tag and two are there, so the fault is reported
        // at 1, before the padding. In the next row the padding is complete, and three of the
        // number's eight bytes remain at offset 8.
        QTest::newRow("double without padding") << QByteArray::fromHex("060000") << Kind::Truncated << 1;
        QTest::newRow("short double") << QByteArray::fromHex("0600000000000000000000") << Kind::Truncated << 8;
        QTest::newRow("string longer than the bytes") << QByteArray::fromHex("0705616263") << Kind::Truncated << 2;
        QTest::newRow("cut size prefix") << QByteArray::fromHex("07fe01") << Kind::Truncated << 2;
        // The prefix announces 4294967295 bytes and one follows. The size must be checked against
        // what is left before memory is reserved or the size is narrowed to a signed type, where
        // it could turn into -1.
        QTest::newRow("huge string") << QByteArray::fromHex("07ffffffffff61") << Kind::Truncated << 6;
        QTest::newRow("huge bytes") << QByteArray::fromHex("08ffffffff7f") << Kind::Truncated << 6;
        // After the six-byte header, two bytes of padding lead to offset 8. The count of
        // 4294967295 times 4 bytes is 17179869180, which does not fit in 32 bits, so the size
        // check must not be done in that width.
        QTest::newRow("huge int32 list") << QByteArray::fromHex("09ffffffffff0000") << Kind::Truncated << 8;
        QTest::newRow("huge float64 list") << QByteArray::fromHex("0bffffffffff000000") << Kind::Truncated << 8;
        QTest::newRow("huge list") << QByteArray::fromHex("0cffffffffff00") << Kind::Truncated << 6;
        QTest::newRow("huge map") << QByteArray::fromHex("0dffffff0000") << Kind::Truncated << 6;
        // Fails at the count, before a pair is read. Two pairs need at least four bytes, a tag for
        // each key and value, and three are left. Reading on would have taken the key "a" and
        // stopped at offset 5 instead.
        QTest::newRow("map count beyond pairs") << QByteArray::fromHex("0d02070161") << Kind::Truncated << 2;
        // Here the count of 2 is plausible for the five bytes left, so the first element is read,
        // and the fault is found at offset 7, where the second should start.
        QTest::newRow("list element missing") << QByteArray::fromHex("0c020301000000") << Kind::Truncated << 7;
        // For bad text the offset is that of the size prefix, 1, and not that of the offending
        // byte.
        QTest::newRow("invalid utf-8 byte") << QByteArray::fromHex("0701ff") << Kind::InvalidUtf8 << 1;
        QTest::newRow("overlong utf-8") << QByteArray::fromHex("0702c0af") << Kind::InvalidUtf8 << 1;
        QTest::newRow("utf-8 surrogate") << QByteArray::fromHex("0703eda080") << Kind::InvalidUtf8 << 1;
        // All of the two announced bytes are present, so this is bad text and not a truncated
        // buffer, even though the character they begin needs a third byte.
        QTest::newRow("cut utf-8 sequence") << QByteArray::fromHex("0702e282") << Kind::InvalidUtf8 << 1;
        QTest::newRow("integer map key") << QByteArray::fromHex("0d01030100000001") << Kind::NonStringKey << 2;
        QTest::newRow("null map key") << QByteArray::fromHex("0d010001") << Kind::NonStringKey << 2;
        // Each level takes two bytes, so the list that breaks the limit starts at twice maxDepth.
        // With a limit of 3, the levels would start at 0, 2, 4 and 6, and the one at 6 would be
        // refused. Maps take five bytes per level: header, count and the key "a".
        QTest::newRow("lists too deep") << repeatHex("0c01", StandardMessageCodec::maxDepth + 1) + QByteArray(1, 0)
                                        << Kind::TooDeep << 2 * StandardMessageCodec::maxDepth;
        QTest::newRow("maps too deep") << repeatHex("0d01070161", StandardMessageCodec::maxDepth + 1) + QByteArray(1, 0)
                                       << Kind::TooDeep << 5 * StandardMessageCodec::maxDepth;
        // The first 00 is a complete null. A buffer must hold exactly one value, so the second
        // byte is an error at offset 1.
        QTest::newRow("trailing byte") << QByteArray::fromHex("0000") << Kind::TrailingBytes << 1;
    }

    void malformed() {
        QFETCH(QByteArray, bytes);
        QFETCH(Kind, kind);
        QFETCH(int, offset);
        const CodecResult<QVariant> decoded = StandardMessageCodec::decode(bytes);
        QVERIFY(!decoded);
        QCOMPARE(decoded.error().kind, kind);
        QCOMPARE(decoded.error().offset, offset);
    }

    // Cuts valid encodings at each length short of the full one. A plain value must always report
    // Truncated, so a cut inside a string, a count or padding may not be taken for another fault.
    // Calls and envelopes have only to be refused.
    void everyTruncationFails() {
        const StandardMethodCodec& methods = StandardMethodCodec::instance();
        const QByteArray value = *StandardMessageCodec::encode(everyType());
        const QByteArray call = *methods.encodeMethodCall({QStringLiteral("setGeometry"), everyType()});
        const QByteArray success = *methods.encodeSuccessEnvelope(everyType());
        const QByteArray error = *methods.encodeErrorEnvelope({QStringLiteral("BAD_ARGS"), QStringLiteral("Thiếu id."), everyType()});
        for (qsizetype length = 0; length < value.size(); ++length) {
            const CodecResult<QVariant> decoded = StandardMessageCodec::decode(value.left(length));
            QVERIFY2(!decoded && decoded.error().kind == Kind::Truncated, qPrintable(QString::number(length)));
        }
        for (qsizetype length = 0; length < call.size(); ++length) QVERIFY(!methods.decodeMethodCall(call.left(length)));
        for (qsizetype length = 0; length < success.size(); ++length) QVERIFY(!methods.decodeEnvelope(success.left(length)));
        for (qsizetype length = 0; length < error.size(); ++length) QVERIFY(!methods.decodeEnvelope(error.left(length)));
    }

    void methodEnvelopes() {
        const StandardMethodCodec& codec = StandardMethodCodec::instance();

        const QByteArray call = *codec.encodeMethodCall({QStringLiteral("displayInfo"), QVariant()});
        // A call is two values back to back with no wrapper: the name, tagged 07 with its 11
        // bytes, then the arguments, here 00 for null.
        QCOMPARE(call.toHex(), QByteArray("070b646973706c6179496e666f00"));
        const CodecResult<MethodCall> decodedCall = codec.decodeMethodCall(call);
        QCOMPARE(decodedCall->method, QStringLiteral("displayInfo"));
        QVERIFY(!decodedCall->arguments.isValid());

        // The first 00 is the success flag and the second is the null result.
        QCOMPARE(codec.encodeSuccessEnvelope(QVariant())->toHex(), QByteArray("0000"));
        const CodecResult<MethodResponse> success = codec.decodeEnvelope(*codec.encodeSuccessEnvelope(everyType()));
        QVERIFY(success->isSuccess());
        QVERIFY(sameValue(success->value(), everyType()));

        const QByteArray error = *codec.encodeErrorEnvelope({QStringLiteral("BAD_ARGS"), QStringLiteral("Thiếu id."), {}});
        // After flag 01 come code, message and details. The message has nine characters but a size
        // of 0b, because ế takes the three bytes e1babf; the final 00 is the absent details.
        QCOMPARE(error.toHex(), QByteArray("0107084241445f41524753070b546869e1babf752069642e00"));
        const CodecResult<MethodResponse> decodedError = codec.decodeEnvelope(error);
        QVERIFY(decodedError->isError());
        QCOMPARE(decodedError->error().code, QStringLiteral("BAD_ARGS"));
        QCOMPARE(decodedError->error().message, QStringLiteral("Thiếu id."));
        QVERIFY(!decodedError->error().details.isValid());

        // A null message stays null, an empty one stays empty.
        const QByteArray nullMessage = *codec.encodeErrorEnvelope({QStringLiteral("E"), QString(), 5});
        // The null message is written as 00 between the code "E" and the details, where 0305000000
        // is the int32 5. An empty message would be 0700, a string of size 0.
        QCOMPARE(nullMessage.toHex(), QByteArray("010701450003" "05000000"));
        QVERIFY(codec.decodeEnvelope(nullMessage)->error().message.isNull());
        QCOMPARE(codec.decodeEnvelope(nullMessage)->error().details, QVariant(5));
        const QByteArray emptyMessage = *codec.encodeErrorEnvelope({QStringLiteral("E"), QStringLiteral(""), {}});
        const QString decodedEmpty = codec.decodeEnvelope(emptyMessage)->error().message;
        // Both checks are needed, since comparing with an empty string would also accept a null
        // one.
        QVERIFY(decodedEmpty.isEmpty() && !decodedEmpty.isNull());
    }

    void malformedEnvelopes_data() {
        // Chooses the decoder for the row. The same bytes can be good for one and bad for the
        // other: 0000 is a success with a null value, but a call without a method name.
        QTest::addColumn<bool>("isCall");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("envelope: nothing") << false << QByteArray() << Kind::Truncated;
        // The first byte of an envelope is a flag and not a value tag, so 02 is refused here
        // although it means false to the value decoder.
        QTest::newRow("envelope: flag 2") << false << QByteArray::fromHex("0200") << Kind::InvalidEnvelope;
        QTest::newRow("envelope: success without value") << false << QByteArray::fromHex("00") << Kind::Truncated;
        QTest::newRow("envelope: success with trailing byte") << false << QByteArray::fromHex("000000") << Kind::TrailingBytes;
        QTest::newRow("envelope: integer error code") << false << QByteArray::fromHex("0103010000000000") << Kind::InvalidEnvelope;
        QTest::newRow("envelope: integer error message") << false << QByteArray::fromHex("01070145030100000000") << Kind::InvalidEnvelope;
        // The last 00 is the null message, so the details are missing altogether. Details that are
        // null still have to be written out.
        QTest::newRow("envelope: error without details") << false << QByteArray::fromHex("0107014500") << Kind::Truncated;
        QTest::newRow("envelope: error with trailing byte") << false << QByteArray::fromHex("010701450000ff") << Kind::TrailingBytes;
        QTest::newRow("call: null method name") << true << QByteArray::fromHex("0000") << Kind::InvalidEnvelope;
        QTest::newRow("call: without arguments") << true << QByteArray::fromHex("070141") << Kind::Truncated;
        QTest::newRow("call: trailing byte") << true << QByteArray::fromHex("0701410000") << Kind::TrailingBytes;
        // The name is fine and the arguments carry an unknown tag. The value decoder's own kind
        // comes through instead of a general InvalidEnvelope.
        QTest::newRow("call: bad arguments") << true << QByteArray::fromHex("07014105") << Kind::UnknownTag;
    }

    void malformedEnvelopes() {
        QFETCH(bool, isCall);
        QFETCH(QByteArray, bytes);
        QFETCH(Kind, kind);
        const StandardMethodCodec& codec = StandardMethodCodec::instance();
        if (isCall) {
            const CodecResult<MethodCall> call = codec.decodeMethodCall(bytes);
            QVERIFY(!call);
            QCOMPARE(call.error().kind, kind);
        } else {
            const CodecResult<MethodResponse> response = codec.decodeEnvelope(bytes);
            QVERIFY(!response);
            QCOMPARE(response.error().kind, kind);
        }
    }

    // Random and mutated bytes through every decoder: no crash (also under the asan build), and whatever
    // decodes encodes again to the same value.
    void randomInputsNeverCrash() {
        const StandardMethodCodec& methods = StandardMethodCodec::instance();
        // Valid encodings to mutate, plus one that is broken from the start: 0c0b announces 11
        // elements, and just two bytes follow.
        QList<QByteArray> seeds = {
            *StandardMessageCodec::encode(everyType()),
            *StandardMessageCodec::encode(QVariantList{1.5, QVariant::fromValue(QList<double>{1.0}), QStringLiteral("ế")}),
            *methods.encodeMethodCall({QStringLiteral("setGeometry"), QVariantMap{{QStringLiteral("id"), qlonglong(1)}}}),
            *methods.encodeErrorEnvelope({QStringLiteral("BAD_ARGS"), QStringLiteral("Thiếu id."), QVariantList{}}),
            QByteArray::fromHex("0c0b0d01"),
        };
        // The fixed seed gives the same sequence of inputs on each run, so a failure can be
        // repeated.
        std::mt19937 random(20240611);
        // Returns a number from 0 to bound - 1. The bound must not be 0, as that would divide by
        // zero, which is why the edit loop below stops once the input is empty.
        const auto below = [&random](qsizetype bound) { return qsizetype(random() % quint32(bound)); };
        // Bytes that steer the decoder: the tags for null, true, string, list and map, the two
        // size markers, and a UTF-8 continuation byte that is invalid on its own.
        const char interesting[] = {0, 1, 7, 12, 13, char(0xfe), char(0xff), char(0x80)};
        int decodedValues = 0;
        for (int round = 0; round < 200000; ++round) {
            QByteArray input;
            if (round % 3 == 0) {
                const qsizetype length = below(40);
                // Three bytes in four are drawn from 0 to 14, the range of the tags, so that
                // random input often gets beyond the first byte. The rest may be any byte.
                for (qsizetype i = 0; i < length; ++i) input.append(char(below(4) == 0 ? below(256) : below(15)));
            } else {
                // Takes a copy, so the edits leave the seed as it was for later rounds.
                input = seeds[below(seeds.size())];
                for (int edits = 1 + int(below(4)); edits > 0 && !input.isEmpty(); --edits) {
                    const qsizetype at = below(input.size());
                    switch (below(5)) {
                    case 0: input[at] = char(below(256)); break;
                    case 1: input[at] = interesting[below(sizeof interesting)]; break;
                    case 2: input.truncate(at); break;
                    case 3: input.insert(at, char(below(256))); break;
                    // Repeats up to seven bytes in place. The copy is cut short at the end of the
                    // input, and a length of 0 changes nothing.
                    default: input.insert(at, input.mid(at, below(8))); break;
                    }
                }
            }
            const CodecResult<QVariant> value = StandardMessageCodec::decode(input);
            if (value) {
                ++decodedValues;
                // Whatever the decoder accepts, the encoder must accept too, so their limits, such
                // as the nesting depth, have to agree.
                const CodecResult<QByteArray> again = StandardMessageCodec::encode(*value);
                QVERIFY2(again, whyNot(again).constData());
                const CodecResult<QVariant> decodedAgain = StandardMessageCodec::decode(*again);
                // Compares values and not bytes, because the input need not be the form the
                // encoder would have written.
                QVERIFY2(decodedAgain && sameValue(*decodedAgain, *value), input.toHex().constData());
            }
            const CodecResult<MethodCall> call = methods.decodeMethodCall(input);
            if (call) QVERIFY(methods.encodeMethodCall(*call));
            const CodecResult<MethodResponse> response = methods.decodeEnvelope(input);
            // An envelope can state a success or an error and nothing else. Not implemented
            // travels as an empty reply, which this decoder refuses as truncated.
            if (response) QVERIFY(response->isSuccess() || response->isError());
        }
        // The mutations must reach the decoders' success paths too, not only their first checks.
        QVERIFY2(decodedValues > 2000, qPrintable(QString::number(decodedValues)));
    }
};

QTEST_GUILESS_MAIN(TestStandardCodec)
#include "tst_standard_codec.moc"
