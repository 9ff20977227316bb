/*
 * Holds an INI-style file as sections of raw lines, so saving writes back unchanged lines,
 * comments and layout included. load decodes the file and hands it to parse, which splits it into
 * sections and marks keys that have continuation lines as broken. Lookups match section and key
 * names without regard to case and skip broken keys. Writes change a line's text in place or
 * insert new lines, and save renders all lines and commits them through QSaveFile.
 */
#include "zal/platform/profile_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace zal {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(QString value)
{
    // Strips one pair of matching quotes after trimming, so ' "a b" ' becomes a b; a single quote
    // character stays.
    value = value.trimmed();
    if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                              (value.startsWith(u'\'') && value.endsWith(u'\''))))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

bool ProfileFile::load()
{
    m_sections.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Files written by other tools may carry a BOM (UTF-8 or UTF-16); otherwise UTF-8.
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    parse(decoder(bytes));
    return true;
}

bool ProfileFile::save() const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(render().toUtf8());
    // commit replaces the file only when every write succeeded; otherwise the old file is kept.
    return file.commit();
}

void ProfileFile::parse(const QString& text)
{
    m_sections.clear();
    // The first section has no header and holds the lines before any header; render writes its
    // lines without one.
    m_sections.append(Section{});
    QStringList lines = text.split(u'\n');
    // Drops the empty piece after a final newline: "a=1\n" splits into "a=1" and "", and only
    // "a=1" is kept, so render does not add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A BOM left at a line's start is removed so it never becomes part of a header or key.
        if (line.startsWith(u'\xFEFF'))
            line.remove(0, 1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            const int close = trimmed.indexOf(u']');
            Section s;
            s.header = line;
            // The name lies between '[' and the first ']', or is the rest of the line when there
            // is no ']': "[ Main ] ; x" gives "Main".
            s.name = (close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1)).trimmed();
            m_sections.append(s);
            continue;
        }
        Line l;
        l.text = line;
        const int eq = line.indexOf(u'=');
        const bool comment = trimmed.startsWith(u';') || trimmed.startsWith(u'#');
        // eq > 0 means a line starting with '=' has no key. Comment lines never get one, even when
        // they contain '='.
        if (eq > 0 && !comment) {
            l.key = line.left(eq).trimmed();
            l.value = line.mid(eq + 1);
        }
        QList<Line>& section = m_sections.last().lines;
        // Given "a=1" followed by "more", key a becomes broken and findKey skips it. The backward
        // walk crosses other stray lines but stops at a blank or a comment.
        if (l.key.isEmpty() && !comment && !trimmed.isEmpty()) {
            // A stray line right after a key (or after strays that follow one) continues it.
            for (qsizetype i = section.size() - 1; i >= 0; --i) {
                if (!section[i].key.isEmpty()) {
                    section[i].broken = true;
                    break;
                }
                const QString t = section[i].text.trimmed();
                if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
                    break;
            }
        }
        section.append(l);
    }
}

QString ProfileFile::render() const
{
    QString out;
    for (const Section& s : m_sections) {
        if (!s.header.isEmpty())
            out += s.header + u'\n';
        for (const Line& l : s.lines)
            out += l.text + u'\n';
    }
    return out;
}

const ProfileFile::Section* ProfileFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (!s.header.isEmpty() && sameName(s.name, name))
            return &s;
    return nullptr;
}

ProfileFile::Section* ProfileFile::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

int ProfileFile::findKey(const Section& section, const QString& key)
{
    // The first unbroken match wins; later lines with the same key are never found.
    for (int i = 0; i < section.lines.size(); ++i)
        if (!section.lines[i].key.isEmpty() && !section.lines[i].broken &&
            sameName(section.lines[i].key, key))
            return i;
    return -1;
}

bool ProfileFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool ProfileFile::hasKey(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findKey(*s, key) >= 0;
}

QStringList ProfileFile::sectionNames() const
{
    QStringList names;
    for (const Section& s : m_sections)
        if (!s.header.isEmpty())
            names.append(s.name);
    return names;
}

QStringList ProfileFile::keys(const QString& section) const
{
    QStringList names;
    // Unlike lookups, this lists broken keys and repeated keys too.
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                names.append(l.key);
    return names;
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const
{
    const Section* s = findSection(section);
    const int i = s ? findKey(*s, key) : -1;
    return i < 0 ? defaultValue : unquoted(s->lines[i].value);
}

int ProfileFile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    // A missing key gives defaultValue; a present key without digits gives 0.
    if (!hasKey(section, key))
        return defaultValue;
    const QString value = readString(section, key);
    qsizetype pos = 0;
    bool negative = false;
    if (pos < value.size() && (value[pos] == u'-' || value[pos] == u'+'))
        negative = value[pos++] == u'-';
    qint64 result = 0;
    // Only ASCII digits count, and the loop stops at the first other character: "12abc" reads as
    // 12.
    for (; pos < value.size() && value[pos].isDigit() && value[pos].unicode() < 128; ++pos) {
        result = result * 10 + (value[pos].unicode() - u'0');
        // Stops once the value exceeds 2^32, so the qint64 can't overflow on long digit runs.
        if (result > qint64(1) << 32)
            break;
    }
    // Wraps like the 32-bit integer it is stored in.
    return int(quint32(negative ? -result : result));
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break or NUL would split the line when saved, so the write is refused and nothing
    // changes.
    for (const QString& text : {key, value})
        if (text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0)))
            return false;
    Section* s = findSection(section);
    if (!s) {
        Section added;
        added.header = u'[' + section + u']';
        added.name = section;
        m_sections.append(added);
        // s points into m_sections and must not be used after the section list changes.
        s = &m_sections.last();
    }
    const int i = findKey(*s, key);
    if (i >= 0) {
        Line& l = s->lines[i];
        l.value = value;
        // The line is rebuilt as key=value, so spacing around '=' is lost and the key keeps its
        // stored spelling.
        l.text = l.key + u'=' + value;
        return true;
    }
    // New keys go after the last key of the section, before trailing blank lines.
    int at = s->lines.size();
    // With lines "a=1", "", "", at ends at 1, so the new key goes right after "a=1".
    while (at > 0 && s->lines[at - 1].text.trimmed().isEmpty())
        --at;
    s->lines.insert(at, Line{key + u'=' + value, key, value});
    return true;
}

void ProfileFile::writeInt(const QString& section, const QString& key, int value)
{
    // A decimal number never contains a line break, so this write is never refused.
    writeString(section, key, QString::number(value));
}

void ProfileFile::removeKey(const QString& section, const QString& key)
{
    if (Section* s = findSection(section)) {
        const int i = findKey(*s, key);
        // Only the first unbroken match is removed; repeats of the key stay.
        if (i >= 0)
            s->lines.removeAt(i);
    }
}

void ProfileFile::removeSection(const QString& section)
{
    for (int i = 0; i < m_sections.size(); ++i)
        if (!m_sections[i].header.isEmpty() && sameName(m_sections[i].name, section)) {
            m_sections.removeAt(i);
            return;
        }
}

} // namespace zal
