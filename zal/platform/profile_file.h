#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zal {

// An INI "profile file" as the program's settings and bookmark files use it: [section] lines and
// key=value lines, section and key names matched without regard to case, every other line
// (comments, blank lines, lines without '=') kept as it is when the file is written back.
class ProfileFile
{
public:
    ProfileFile() = default;
    explicit ProfileFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // Reads the file; false when it does not exist or can't be read (the profile is then empty).
    bool load();
    // Writes the whole profile atomically; false when the file can't be written.
    bool save() const;

    // Parses and renders the file's text; load() and save() use these.
    void parse(const QString& text);
    QString render() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sectionNames() const;
    QStringList keys(const QString& section) const;

    // The value with surrounding blanks removed, and one pair of enclosing quotes, or the default.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // Leading optional sign and decimal digits of the value; 0 when it holds no number, the default
    // only when the key is missing.
    int readInt(const QString& section, const QString& key, int defaultValue) const;

    // A value holding a line break or NUL can't be stored in a line: it is refused (false) and
    // the key keeps its old value.
    bool writeString(const QString& section, const QString& key, const QString& value);
    void writeInt(const QString& section, const QString& key, int value);
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);

private:
    struct Line
    {
        QString text; // the line as read, or as written for a new key
        QString key;  // empty for lines that are not key=value
        QString value;
        // Followed by a line that is neither a key, a section, a comment nor blank: the value
        // was cut by a line break and is not taken.
        bool broken = false;
    };
    struct Section
    {
        QString header; // the "[name]" line as read; empty for lines before the first section
        QString name;
        QList<Line> lines;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static int findKey(const Section& section, const QString& key);

    QString m_path;
    QList<Section> m_sections;
};

} // namespace zal
