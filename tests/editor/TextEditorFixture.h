#pragma once
// A program folder with the editor's folders, the built-in UI texts of one language, and
// editor settings whose file dialogs answer from queues instead of opening windows.
#include <QQueue>
#include <QString>

#include <memory>

#include "TextEditorValues.h"
#include "editor/FormText.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

class TTextEditorTest : public TProgramFolderTest {
 protected:
  void SetUp() override;

  // Fills the services' texts with the built-in texts of "korea" or "english".
  void UseLanguage(const QString& language);
  // A new editor for a board of the given size and depth (settings_ as they stand otherwise).
  std::unique_ptr<render::TFormText> MakeEditor(int moduleWidth, int moduleHeight, int depth);

  TTestServices services_;
  TTextEditorValues values_;  // what settings_ refers to
  render::TTextEditorSettings settings_ = values_.Settings();
  QQueue<QString> saveAnswers_;  // paths the Save As dialog returns (empty: cancelled)
  QQueue<QString> openAnswers_;
  std::vector<render::TFileChoice> saveChoices_;
  std::vector<render::TFileChoice> openChoices_;
  std::vector<QString> editedBitmaps_;
};
