// Text from the network never renders as markup: every text element of the program's QML files (Text, Label,
// TextEdit, TextArea, the controls' text items, and the program's own types built on them) whose text is not
// a constant is plain text, through KxText or its own `textFormat: Text.PlainText`. A title such as
// `<img src=https://…>` would otherwise be laid out as markup and load a remote picture. The few styled
// strings that the program builds itself, with what they insert escaped, are listed below by name.
//
// The reader knows as much QML as the program uses: objects, grouped and attached properties, property
// declarations, functions, enums, inline components and JavaScript bindings (strings, templates, regular
// expressions, bracket depth and the statement ends of automatic semicolons). A file it cannot read fails.

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

#include <optional>

namespace {

using namespace Qt::Literals::StringLiterals;

// Styled strings of the program: "<file name>#<objectName or id>". Each inserts only its own words and
// numbers, or escapes what it inserts.
const QStringList kStyledStrings{
    u"TvLoginScreen.qml#tv-countdown"_s,       // the countdown's number
    u"TvNoSpaceDialog.qml#tv-nospace-message"_s,  // the message's parts, "&" and "<" escaped
    u"SubtitleMkvNote.qml#note"_s,             // one of two fixed sentences
    u"TvStorageCard.qml#tv-free-line"_s,       // two figures, "&" and "<" escaped
};

// The element types that draw a text; CheckLabel and IconLabel are the controls' (their contentItem).
const QStringList kTextTypes{u"Text"_s, u"Label"_s, u"TextEdit"_s, u"TextArea"_s, u"CheckLabel"_s, u"IconLabel"_s};

struct Token {
    enum Kind { Name, String, Number, Template, Regex, Punct } kind;
    QString text;
    int line = 0;
    bool newlineBefore = false;
};

struct Binding {
    QList<Token> value;
    int line = 0;
};

struct Object {
    QString type;
    QString id;
    QString component;  // the name of an inline component ("component Name: Type { }")
    int line = 0;
    QHash<QString, Binding> bindings;  // "text", "textFormat", "objectName", "font.pixelSize", …
    QHash<QString, QString> aliases;   // property alias name → target ("label.text")
    QList<Object> children;            // every object declared inside, at any property
};

class ReadError : public std::runtime_error {
public:
    ReadError(int line, const QString& what) : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(what).toStdString()) {}
};

QList<Token> tokenize(const QString& source) {
    QList<Token> tokens;
    int line = 1;
    bool newline = true;
    const auto regexMayStart = [&tokens] {
        if (tokens.isEmpty()) return true;
        const Token& last = tokens.last();
        if (last.kind == Token::Name) return last.text == u"return" || last.text == u"typeof";
        if (last.kind != Token::Punct) return false;
        return last.text != u")" && last.text != u"]" && last.text != u"}";
    };
    static const QStringList puncts{u"==="_s, u"!=="_s, u"..."_s, u"=>"_s, u"=="_s, u"!="_s, u"<="_s, u">="_s,
                                    u"&&"_s, u"||"_s, u"??"_s, u"?."_s, u"++"_s, u"--"_s, u"+="_s, u"-="_s};
    for (qsizetype i = 0; i < source.size();) {
        const QChar c = source[i];
        if (c == u'\n') {
            ++line;
            newline = true;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (source.mid(i, 2) == u"//") {
            while (i < source.size() && source[i] != u'\n') ++i;
        } else if (source.mid(i, 2) == u"/*") {
            const qsizetype end = source.indexOf(u"*/"_s, i + 2);
            if (end < 0) throw ReadError(line, u"unclosed comment"_s);
            line += int(source.mid(i, end - i).count(u'\n'));
            i = end + 2;
        } else {
            Token token{Token::Punct, {}, line, newline};
            const qsizetype start = i;
            if (c == u'"' || c == u'\'' || c == u'`' || (c == u'/' && regexMayStart())) {
                token.kind = c == u'`' ? Token::Template : c == u'/' ? Token::Regex : Token::String;
                bool inClass = false;
                for (++i; i < source.size(); ++i) {
                    const QChar d = source[i];
                    if (d == u'\\') {
                        ++i;
                    } else if (d == u'\n') {
                        if (token.kind != Token::Template) throw ReadError(line, u"unclosed string"_s);
                        ++line;
                    } else if (token.kind == Token::Regex && (d == u'[' || d == u']')) {
                        inClass = d == u'[';
                    } else if (d == c && !inClass) {
                        break;
                    }
                }
                if (i >= source.size()) throw ReadError(token.line, u"unclosed string"_s);
                ++i;
                if (token.kind == Token::Regex)
                    while (i < source.size() && source[i].isLetter()) ++i;
            } else if (c.isLetter() || c == u'_' || c == u'$') {
                token.kind = Token::Name;
                while (i < source.size() && (source[i].isLetterOrNumber() || source[i] == u'_' || source[i] == u'$')) ++i;
            } else if (c.isDigit()) {
                token.kind = Token::Number;
                while (i < source.size() && (source[i].isLetterOrNumber() || source[i] == u'.')) ++i;
            } else {
                const auto longer = std::find_if(puncts.begin(), puncts.end(), [&](const QString& p) { return source.mid(i, p.size()) == p; });
                i += longer != puncts.end() ? longer->size() : 1;
            }
            token.text = source.mid(start, i - start);
            tokens.append(token);
            newline = false;
        }
    }
    return tokens;
}

class QmlReader {
public:
    explicit QmlReader(QList<Token> tokens) : tokens_(std::move(tokens)) {}

    // The file's root object, imports and pragmas skipped.
    Object read() {
        while (is(u"import"_s) || is(u"pragma"_s)) {
            const int line = peek().line;
            while (pos_ < tokens_.size() && tokens_[pos_].line == line) ++pos_;
        }
        Object root = object(qualifiedName());
        if (pos_ != tokens_.size()) throw ReadError(peek().line, u"text after the root object"_s);
        return root;
    }

private:
    const Token& peek(qsizetype ahead = 0) const {
        static const Token end{Token::Punct, {}, 0, true};
        return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : end;
    }
    bool is(const QString& text, qsizetype ahead = 0) const { return peek(ahead).text == text && peek(ahead).kind != Token::String; }
    const Token& take() {
        if (pos_ >= tokens_.size()) throw ReadError(tokens_.isEmpty() ? 0 : tokens_.last().line, u"unexpected end"_s);
        return tokens_[pos_++];
    }
    void expect(const QString& text) {
        if (!is(text)) throw ReadError(peek().line, u"expected "_s + text + u", found "_s + peek().text);
        ++pos_;
    }
    QString qualifiedName() {
        if (peek().kind != Token::Name) throw ReadError(peek().line, u"expected a name, found "_s + peek().text);
        QString name = take().text;
        while (is(u"."_s) && peek(1).kind == Token::Name) {
            name += u'.' + tokens_[pos_ + 1].text;
            pos_ += 2;
        }
        return name;
    }
    // How many tokens a qualified name at `ahead` spans, 0 when there is none.
    qsizetype nameLength(qsizetype ahead) const {
        if (peek(ahead).kind != Token::Name) return 0;
        qsizetype length = 1;
        while (is(u"."_s, ahead + length) && peek(ahead + length + 1).kind == Token::Name) length += 2;
        return length;
    }
    bool objectAhead(qsizetype ahead = 0) const {
        const qsizetype length = nameLength(ahead);
        return length > 0 && peek(ahead + length - 1).text[0].isUpper() && is(u"{"_s, ahead + length);
    }
    // Skips a bracketed run starting at the current opening bracket.
    void skipBalanced() {
        int depth = 0;
        do {
            const Token& token = take();
            if (token.kind != Token::Punct) continue;
            if (token.text == u"{" || token.text == u"(" || token.text == u"[") ++depth;
            if (token.text == u"}" || token.text == u")" || token.text == u"]") --depth;
        } while (depth > 0);
    }

    Object object(const QString& type) {
        Object result{type, {}, {}, peek().line, {}, {}, {}};
        expect(u"{"_s);
        members(result, {});
        return result;
    }

    // Members up to the closing brace; `group` prefixes the bindings of a grouped property ("font.").
    void members(Object& into, const QString& group) {
        while (!is(u"}"_s)) {
            if (is(u";"_s) || is(u","_s)) {
                ++pos_;
            } else if (is(u"id"_s) && is(u":"_s, 1)) {
                pos_ += 2;
                into.id = take().text;
            } else if (is(u":"_s, 1)) {  // a binding, also of a property named like a keyword ("property: \"x\"")
                const QString name = group + take().text;
                take();
                value(into, name);
            } else if (is(u"property"_s) || ((is(u"readonly"_s) || is(u"required"_s) || is(u"default"_s)) && peek(1).kind == Token::Name)) {
                propertyDeclaration(into);
            } else if (is(u"signal"_s)) {
                const int line = take().line;
                qualifiedName();
                if (is(u"("_s) && peek().line == line) skipBalanced();
            } else if (is(u"function"_s) || (is(u"async"_s) && is(u"function"_s, 1))) {
                while (!is(u"("_s)) take();
                skipBalanced();
                while (!is(u"{"_s)) take();  // a return type
                skipBalanced();
            } else if (is(u"enum"_s)) {
                pos_ += 2;
                skipBalanced();
            } else if (is(u"component"_s) && is(u":"_s, 2)) {
                const QString name = peek(1).text;
                pos_ += 3;
                into.children.append(object(qualifiedName()));
                into.children.last().component = name;
            } else if (objectAhead()) {
                into.children.append(object(qualifiedName()));
            } else if (const qsizetype length = nameLength(0); length > 0 && is(u"on"_s, length)) {  // Behavior on x { }
                const QString type = qualifiedName();
                take();
                qualifiedName();
                into.children.append(object(type));
            } else if (length > 0 && is(u"{"_s, length)) {  // font { pixelSize: 12 }
                const QString name = qualifiedName();
                expect(u"{"_s);
                members(into, group + name + u'.');
                expect(u"}"_s);
            } else if (length > 0 && is(u":"_s, length)) {
                const QString name = group + qualifiedName();
                expect(u":"_s);
                value(into, name);
            } else {
                throw ReadError(peek().line, u"unexpected "_s + peek().text);
            }
        }
        if (group.isEmpty()) expect(u"}"_s);
    }

    void propertyDeclaration(Object& into) {
        while (!is(u"property"_s)) take();
        take();
        const bool alias = is(u"alias"_s);
        qualifiedName();  // the type
        if (is(u"<"_s)) {
            while (!is(u">"_s)) take();
            take();
        }
        const QString name = take().text;
        if (!is(u":"_s)) return;
        take();
        if (alias) {
            into.aliases.insert(name, qualifiedName());
            return;
        }
        value(into, name);
    }

    // A binding's value: an object, a list, a block or an expression.
    void value(Object& into, const QString& name) {
        Binding binding{{}, peek().line};
        if (objectAhead()) {
            into.children.append(object(qualifiedName()));
        } else if (is(u"["_s) && objectAhead(1)) {
            take();
            while (!is(u"]"_s)) {
                if (is(u","_s)) {
                    take();
                    continue;
                }
                into.children.append(object(qualifiedName()));
            }
            take();
        } else if (is(u"{"_s)) {
            const qsizetype start = pos_;
            skipBalanced();
            binding.value = tokens_.mid(start, pos_ - start);
        } else {
            binding.value = expression();
        }
        into.bindings.insert(name, binding);
    }

    // An expression statement: to its ";", the closing brace of its object, or a line end where the
    // statement cannot go on.
    QList<Token> expression() {
        static const QStringList continuing{u"?"_s, u":"_s, u"."_s, u"?."_s, u"+"_s, u"-"_s, u"*"_s, u"/"_s, u"%"_s,
                                            u"&&"_s, u"||"_s, u"??"_s, u"=="_s, u"==="_s, u"!="_s, u"!=="_s, u"<"_s,
                                            u">"_s, u"<="_s, u">="_s, u"&"_s, u"|"_s, u"^"_s, u"=>"_s, u"="_s, u","_s,
                                            u"("_s, u"["_s, u"!"_s};
        QList<Token> result;
        int depth = 0;
        while (pos_ < tokens_.size()) {
            const Token& token = peek();
            if (depth == 0 && !result.isEmpty()) {
                if (token.kind == Token::Punct && token.text == u"}") break;
                if (token.kind == Token::Punct && token.text == u";" && !is(u"else"_s, 1)) break;
                const Token& last = result.last();
                const bool lastContinues = last.kind == Token::Punct && continuing.contains(last.text);
                const bool nextContinues = token.kind == Token::Punct && continuing.contains(token.text) && token.text != u"!" &&
                                           token.text != u"(" && token.text != u"[";
                if (token.newlineBefore && !lastContinues && !nextContinues) break;
            }
            if (token.kind == Token::Punct) {
                if (token.text == u"{" || token.text == u"(" || token.text == u"[") ++depth;
                if (token.text == u"}" || token.text == u")" || token.text == u"]") --depth;
            }
            result.append(take());
        }
        if (depth != 0) throw ReadError(result.isEmpty() ? 0 : result.first().line, u"unbalanced expression"_s);
        return result;
    }

    QList<Token> tokens_;
    qsizetype pos_ = 0;
};

// A text that is the same whatever the data: literal strings and numbers joined by "+", or qsTr of one.
bool isConstant(const QList<Token>& value) {
    QList<Token> rest = value;
    if (rest.size() >= 3 && rest.first().text == u"qsTr" && rest[1].text == u"(" && rest.last().text == u")")
        rest = rest.mid(2, rest.size() - 3);
    if (rest.isEmpty()) return false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const Token& token = rest[i];
        const bool literal = token.kind == Token::String || token.kind == Token::Number ||
                             (token.kind == Token::Template && !token.text.contains(u"${"_s));
        if (i % 2 == 0 ? !literal : token.text != u"+") return false;
    }
    return rest.size() % 2 == 1;
}

bool isPlainFormat(const Binding& binding) {
    static const QRegularExpression plain(u"^(Text|TextEdit|Label|TextArea)\\.PlainText$"_s);
    QString text;
    for (const Token& token : binding.value) text += token.text;
    return plain.match(text).hasMatch();
}

QString lastSegment(const QString& type) { return type.section(u'.', -1); }

// One file read: its type name (the file's base name), its root.
struct QmlFile {
    QString path;
    QString name;
    Object root;
};

class PlainTextCheck {
public:
    explicit PlainTextCheck(QList<QmlFile> files) : files_(std::move(files)) {
        for (const QmlFile& file : files_) {
            types_.insert(file.name, {&file.root, file.path});
            collectInlineComponents(file.path, file.root);
        }
    }

    // "path:line: type: why" for every text element that may render service text as markup.
    QStringList faults(QStringList* styledSeen = nullptr) const {
        QStringList found;
        for (const QmlFile& file : files_) check(file, file.root, found, styledSeen);
        return found;
    }

private:
    struct Declared {
        const Object* root;
        QString file;  // whose inline components its own type names see
    };

    void collectInlineComponents(const QString& file, const Object& object) {
        for (const Object& child : object.children) {
            if (!child.component.isEmpty()) inlineTypes_.insert(file + u'#' + child.component, {&child, file});
            collectInlineComponents(file, child);
        }
    }

    // Whether a type draws text, and whether it is plain by its own declaration; `file` is where it is named.
    struct TypeInfo {
        bool text = false;
        bool plain = false;
    };
    TypeInfo info(const QString& type, const QString& file, int depth = 0) const {
        const QString name = lastSegment(type);
        auto declared = inlineTypes_.constFind(file + u'#' + name);
        if (declared == inlineTypes_.constEnd()) declared = types_.constFind(name);
        if (declared == types_.constEnd() || depth > 16) return {kTextTypes.contains(name), false};
        const Object& root = *declared->root;
        // A file of the program named like a Qt type (the controls' style) is built on the Qt type itself.
        TypeInfo base = lastSegment(root.type) == name ? TypeInfo{kTextTypes.contains(name), false}
                                                       : info(root.type, declared->file, depth + 1);
        if (const auto format = root.bindings.constFind(u"textFormat"_s); format != root.bindings.constEnd())
            base.plain = isPlainFormat(*format);
        return base;
    }

    void check(const QmlFile& file, const Object& object, QStringList& found, QStringList* styledSeen) const {
        for (const Object& child : object.children) check(file, child, found, styledSeen);
        const TypeInfo type = info(object.type, file.path);
        if (!type.text) return;
        const auto text = object.bindings.constFind(u"text"_s);
        const bool fedFromOutside = aliasedText(file.root, object);
        if (text == object.bindings.constEnd() && !fedFromOutside) return;
        if (text != object.bindings.constEnd() && !fedFromOutside && isConstant(text->value)) return;
        const auto format = object.bindings.constFind(u"textFormat"_s);
        const bool plain = format != object.bindings.constEnd() ? isPlainFormat(*format) : type.plain;
        if (plain) return;
        const QString name = file.name + u".qml#"_s + (object.bindings.contains(u"objectName"_s) ? unquoted(object.bindings[u"objectName"_s]) : object.id);
        if (format != object.bindings.constEnd() && kStyledStrings.contains(name)) {
            if (styledSeen) styledSeen->append(name);
            return;
        }
        const int line = text != object.bindings.constEnd() ? text->line : object.line;
        found.append(QStringLiteral("%1:%2: %3 with a text that is not constant and not plain").arg(file.path).arg(line).arg(object.type));
    }

    static QString unquoted(const Binding& binding) {
        return binding.value.size() == 1 && binding.value.first().kind == Token::String ? binding.value.first().text.mid(1).chopped(1) : QString();
    }

    // Whether the root hands its "alias …: <this object's id>.text" to whoever uses the file.
    static bool aliasedText(const Object& root, const Object& object) {
        if (object.id.isEmpty()) return false;
        for (const QString& target : root.aliases)
            if (target == object.id + u".text"_s) return true;
        return false;
    }

    QList<QmlFile> files_;
    QHash<QString, Declared> types_;        // by file name
    QHash<QString, Declared> inlineTypes_;  // by "<file path>#<name>"
};

QmlFile readQml(const QString& path, const QString& source) {
    QmlFile file{path, QFileInfo(path).completeBaseName(), {}};
    file.root = QmlReader(tokenize(source)).read();
    return file;
}

QString sourceDir() { return qEnvironmentVariable("TAVIRELO_SOURCE_DIR"); }

}  // namespace

class TestPlainViewText : public QObject {
    Q_OBJECT

private slots:
    // The reader on small files: what it must flag and what it must let pass.
    void flagsWhatMayRenderMarkup_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("faults");
        QTest::newRow("a bound Text") << u"import QtQuick\nItem {\n    Text { text: model.title }\n}"_s << 1;
        QTest::newRow("a constant Text") << u"import QtQuick\nItem {\n    Text { text: \"Tải về\" + ' máy' }\n}"_s << 0;
        QTest::newRow("qsTr of a constant") << u"Item { Label { text: qsTr(\"Xong\") } }"_s << 0;
        QTest::newRow("a plain Text") << u"Item {\n    Text {\n        text: model.title\n        textFormat: Text.PlainText\n    }\n}"_s << 0;
        QTest::newRow("a styled Text") << u"Item { Text { text: model.title; textFormat: Text.StyledText } }"_s << 1;
        QTest::newRow("the kit's text") << u"Item { KxText { text: model.title } }"_s << 0;
        QTest::newRow("a wrapper of Text") << u"Item { Wrapper { text: model.title } }"_s << 1;
        QTest::newRow("a plain wrapper") << u"Item { PlainWrapper { text: model.title } }"_s << 0;
        QTest::newRow("a plain wrapper made styled") << u"Item { PlainWrapper { text: x; textFormat: Text.RichText } }"_s << 1;
        QTest::newRow("an inline component on Text") << u"Item {\n    component Title: Text {}\n    Title { text: x }\n}"_s << 1;
        QTest::newRow("an inline component on the kit's text") << u"Item {\n    component Title: KxText {}\n    Title { text: x }\n}"_s << 0;
        QTest::newRow("a template with a value") << u"Item { Text { text: `Tập ${n}` } }"_s << 1;
        QTest::newRow("a condition") << u"Item { Text { text: ok ? \"✓\" : \"\" } }"_s << 1;
        QTest::newRow("a block") << u"Item { Text { text: { return a } } }"_s << 1;
        QTest::newRow("a controls' label") << u"Item { Button { contentItem: IconLabel { text: control.text } } }"_s << 1;
        QTest::newRow("a TextEdit in a list") << u"Item { data: [ Item {}, TextEdit { text: body } ] }"_s << 1;
        QTest::newRow("a label given through an alias")
            << u"Item {\n    property alias text: label.text\n    Label { id: label }\n}"_s << 1;
        QTest::newRow("over several lines")
            << u"Item {\n    Text {\n        text: a\n            ? b\n            : \"c\"\n        color: \"red\"\n    }\n    Text { text: \"d\" }\n}"_s << 1;
        QTest::newRow("functions, groups and signals")
            << u"Item {\n    signal done(string id)\n    function f(a) { return { text: a } }\n    font { pixelSize: 3; family: \"x\" }\n"
               u"    Behavior on x { NumberAnimation {} }\n    Component.onCompleted: { const r = /[\"{]/g }\n    Text { text: f(\"{\") }\n}"_s
            << 1;
    }
    void flagsWhatMayRenderMarkup() {
        QFETCH(QString, source);
        QFETCH(int, faults);
        const PlainTextCheck check({readQml(u"View.qml"_s, source),
                                    readQml(u"KxText.qml"_s, u"Text { textFormat: Text.PlainText }"_s),
                                    readQml(u"Wrapper.qml"_s, u"Text { property int size: 3 }"_s),
                                    readQml(u"PlainWrapper.qml"_s, u"Wrapper { textFormat: Text.PlainText }"_s)});
        const QStringList found = check.faults();
        QVERIFY2(found.size() == faults, qPrintable(found.join(u'\n')));
    }

    void everyViewOfTheProgramShowsServiceTextPlain() {
        QVERIFY2(!sourceDir().isEmpty(), "TAVIRELO_SOURCE_DIR is not set");
        QList<QmlFile> files;
        QStringList unreadable;
        QDirIterator it(sourceDir() + u"/src"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            try {
                files.append(readQml(path.mid(sourceDir().size() + 1), QString::fromUtf8(file.readAll())));
            } catch (const ReadError& error) {
                unreadable.append(path + u": "_s + QString::fromStdString(error.what()));
            }
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));
        QVERIFY(files.size() > 100);
        QStringList styled;
        const QStringList found = PlainTextCheck(files).faults(&styled);
        for (const QString& fault : found) qWarning().noquote() << fault;
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 text elements may render markup").arg(found.size())));
        styled.sort();
        QStringList listed = kStyledStrings;
        listed.sort();
        QCOMPARE(styled, listed);  // no listed name is stale
    }
};

QTEST_GUILESS_MAIN(TestPlainViewText)
#include "tst_plain_view_text.moc"
