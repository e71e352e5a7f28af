#pragma once

// Puts the program's built Japanese file into "translations" of a fresh
// current folder, the last place the language manager searches, for the
// object's lifetime; the previous current folder comes back afterwards.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace velmor::test {

class JapaneseTranslationFolder {
public:
    JapaneseTranslationFolder()
        : previous_(QDir::currentPath())
    {
        QDir(folder_.path()).mkpath("translations");
        ready_ = QFile::copy(QStringLiteral(VELMOR_BUILT_TRANSLATIONS_DIR "/velmor_ja.qm"),
            folder_.path() + "/translations/velmor_ja.qm");
        QDir::setCurrent(folder_.path());
    }
    ~JapaneseTranslationFolder() { QDir::setCurrent(previous_); }
    JapaneseTranslationFolder(JapaneseTranslationFolder const&) = delete;
    JapaneseTranslationFolder& operator=(JapaneseTranslationFolder const&) = delete;

    bool ready() const { return ready_; }

private:
    QString previous_;
    QTemporaryDir folder_;
    bool ready_ = false;
};

} // namespace velmor::test
