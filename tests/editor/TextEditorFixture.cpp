/*
 * Sets up what a text editor needs in a test: folders on disk, dialog hooks and UI texts. The file
 * dialog hooks record each request and answer from a queue, so a test enqueues its answers before
 * it acts and inspects the records afterwards. The editor's settings refer to values_, so
 * MakeEditor changes board size and depth there just before it builds the editor.
 */
#include "TextEditorFixture.h"

#include <QDir>

#include "lang/KeyLists.h"

void TTextEditorTest::SetUp() {
  TProgramFolderTest::SetUp();
  settings_.AppDir = folder_;
  settings_.ImageDir = PathOf("Data/Image");
  settings_.VideoDir = PathOf("Data/Video");
  settings_.SysDir = PathOf("Sys");
  for (const QString& d : {settings_.ImageDir, settings_.VideoDir, settings_.SysDir}) QDir().mkpath(d);
  settings_.ChooseSaveFile = [this](const render::TFileChoice& c) {
    saveChoices_.push_back(c);
    // An empty queue answers like a cancelled dialog, so an unplanned prompt does not block the
    // test.
    return saveAnswers_.isEmpty() ? QString() : saveAnswers_.dequeue();
  };
  settings_.ChooseOpenFile = [this](const render::TFileChoice& c) {
    openChoices_.push_back(c);
    return openAnswers_.isEmpty() ? QString() : openAnswers_.dequeue();
  };
  settings_.OpenImageEditor = [this](const QString& path) {
    editedBitmaps_.push_back(path);
    return true;
  };
  UseLanguage("english");
}

void TTextEditorTest::UseLanguage(const QString& language) {
  values_.languageName = language;
  // Cleared first, or texts of the former language would remain under entries the new one lacks.
  services_.texts.clear();
  for (const lang::TKeyRef& k : lang::LoaderKeys(lang::BranchOfLanguage(language)))
    services_.texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
}

std::unique_ptr<render::TFormText> TTextEditorTest::MakeEditor(int moduleWidth, int moduleHeight, int depth) {
  values_.moduleWidth = moduleWidth;
  values_.moduleHeight = moduleHeight;
  values_.programType = depth;
  return std::make_unique<render::TFormText>(services_, settings_);
}
