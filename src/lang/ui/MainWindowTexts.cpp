/*
 * Turns the text table and a snapshot of settings into captions, hints and titles for the main
 * window and the sign list window. The work has two halves: the row tables are first resolved into
 * a plain list of control name, role and text, and ApplyTexts then finds each control by its
 * object name and sets the text by the kind of object. The first half touches no widget, so the
 * list can be built without a window. Controls that are not found are reported back by name and do
 * not stop the rest.
 */
#include "lang/ui/MainWindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "lang/KeyLists.h"

namespace lang {
namespace {

// When a row applies.
enum class TWhen { Always, MultiComm2, NotMultiComm2, LinkModeNot0, LinkMode0 };

// One rule: which control gets which text in which role. The rows are filled by position, so a row
// that needs a condition must also state widened, as the BConnect rows do with false.
struct TControlText {
  const char* control;
  TTextRole role;
  // May be nullptr for a role that needs no text, such as Hide; TextsOf then passes an empty
  // string.
  const char* key;
  bool widened = false;  // six blanks behind the text widen the menu
  TWhen when = TWhen::Always;
};

constexpr bool W = true;  // widened

// Rows are applied from top to bottom, and a control may appear more than once: BitBtnPClose gets
// its hint from one row and its caption from another. The two NProgramSeting rows have opposite
// conditions, so exactly one of them takes effect. Control names must match the object names in
// the window, including their odd spellings.
const TControlText kMainWindowTexts[] = {
    // Toolbar drop-down buttons.
    {"NOption", TTextRole::Caption, "MenuOption"},
    {"NShow", TTextRole::Caption, "MenuShow"},
    {"NSchedule", TTextRole::Caption, "MenuSchedule"},
    {"NQuality", TTextRole::Caption, "MenuQuality"},
    {"NHelp", TTextRole::Caption, "MenuAbout"},
    {"NFile", TTextRole::Caption, "MenuFile"},
    {"NEdit", TTextRole::Caption, "MenuEdit"},
    {"NFormat", TTextRole::Caption, "MenuFormat"},
    {"NOnline", TTextRole::Caption, "MenuOnline"},
    // Set-up menu.
    {"NPort", TTextRole::Caption, "MenuPort"},
    {"NDDay", TTextRole::Caption, "MenuDDay"},
    {"NFormSet", TTextRole::Caption, "MenuFormSet"},
    {"NProgramSeting", TTextRole::Caption, "MenuProgramSeting2", W, TWhen::MultiComm2},
    {"NProgramSeting", TTextRole::Caption, "MenuProgramSeting", W, TWhen::NotMultiComm2},
    {"NEtcSeting", TTextRole::Caption, "MenuEtcSeting"},
    {"NTempSetup", TTextRole::Caption, "MenuTempSeting"},
    {"NWeatherSet", TTextRole::Caption, "MenuWeatherSet", W},
    {"NControl", TTextRole::Caption, "MenuControl"},
    {"NPowerOnOff", TTextRole::Caption, "MenuPowerOnOff", W},
    {"NSignMulti", TTextRole::Caption, "MenuSignMulti", W},
    {"NLEDSet", TTextRole::Caption, "MenuLEDSetting", W},
    // View menu.
    {"NLogFile", TTextRole::Caption, "MenuLogFile", W},
    {"mmPreview", TTextRole::Caption, "BtnSpeedButtonPreview", W},
    // Option menu.
    {"NGolfData", TTextRole::Caption, "MenuServerData"},
    {"NEnv", TTextRole::Caption, "MenuEnv"},
    {"NGolfColor", TTextRole::Caption, "MenuServerDataColor"},
    {"NDBSetup", TTextRole::Caption, "MenuDBSetup"},
    {"NSchShow", TTextRole::Caption, "MenuSchShow"},
    // Help menu.
    {"NAbout", TTextRole::Caption, "MenuAbout", W},
    // Advanced menu.
    {"NReceiveTime", TTextRole::Caption, "MenuReceiveTime", W},
    {"mmKELMImage", TTextRole::Caption, "MenuKELMImage", W},
    {"mmFont", TTextRole::Caption, "MenuFontSend"},
    {"NEnt", TTextRole::Caption, "MenuEnt", W},
    {"NProtocol", TTextRole::Caption, "MenuProtocol", W},
    {"mmFirmwreUpdate", TTextRole::Caption, "MenuKELMDownload", W},
    {"mmKELMFileList", TTextRole::Caption, "MenuKELMFileList"},
    {"mmMenuSetup", TTextRole::Caption, "MenuMenuSetup", W},
    {"mmLANSetting", TTextRole::Caption, "MenuLANSetting"},
    // File menu.
    {"mmNew", TTextRole::Caption, "BtnNew"},
    {"mmOpen", TTextRole::Caption, "BtnOpen"},
    {"mmAddOpen", TTextRole::Caption, "BtnAddOpen"},
    {"mmSave", TTextRole::Caption, "BtnSave"},
    {"mmSaveAs", TTextRole::Caption, "BtnSaveAs", W},
    {"mmExit", TTextRole::Caption, "BtnPClose", W},
    // Edit menu.
    {"mmAdd", TTextRole::Caption, "BtnAdd"},
    {"mmDelete", TTextRole::Caption, "BtnDelete"},
    {"mmModify", TTextRole::Caption, "BtnModify"},
    {"mmCopy", TTextRole::Caption, "BtnDupe"},
    {"mmUp", TTextRole::Caption, "BtnUp"},
    {"mmDown", TTextRole::Caption, "BtnDown"},
    // Contents menu; the plain image editor item is replaced by the advanced one.
    {"mmText", TTextRole::Caption, "BtnText"},
    {"mmText", TTextRole::Hide, nullptr},
    {"mmQualityText", TTextRole::Caption, "BtnText", W},
    {"mmGraphic", TTextRole::Caption, "BtnGrapic", W},
    {"NBoardTime", TTextRole::Caption, "MenuBoardTime", W},
    {"NMeasure", TTextRole::Caption, "MenuMeasure", W},
    {"mmConverter", TTextRole::Caption, "BtnConverter"},
    // Online menu.
    {"mmTransfer", TTextRole::Caption, kSchTransferKey, W},
    {"mmKELMShow", TTextRole::Caption, "BtnSpeedButtonLEDScreen", W},
    {"mmPowerOn", TTextRole::Caption, "BtnPowerLEDOn"},
    {"mmPowerOff", TTextRole::Caption, "BtnPowerLEDOff"},
    {"mmTimeSync", TTextRole::Caption, "BtnSyncLED"},
    {"mmKELMTimeRead", TTextRole::Caption, "FormKELMSetupButton2", W},
    {"mmUSBDrive", TTextRole::Caption, "MenuCopyUSBDrive", W},
    {"mmUSBDriveRead", TTextRole::Caption, "MenuUSBDriveRead", W},
    // Hints of the toolbar and schedule buttons.
    {"sbProtocolV5", TTextRole::Hint, "MenuProtocol"},
    {"BtnInfor", TTextRole::Hint, "MenuBoardTime"},
    {"SpeedButtonPreview", TTextRole::Hint, "BtnSpeedButtonPreview"},
    {"SpeedButtonSchTransfer", TTextRole::Hint, kSchTransferKey},
    {"BitBtnText", TTextRole::Hint, "BtnText"},
    {"BitBtnQualityText", TTextRole::Hint, "BtnText"},
    {"BtnFrame", TTextRole::Hint, "BtnConverter"},
    {"SpeedButtonLEDScreen", TTextRole::Hint, "BtnSpeedButtonLEDScreen"},
    {"BitBtnKELMSetup", TTextRole::Hint, "BtnKELMSetup"},
    {"BitBtnPClose", TTextRole::Hint, "BtnPClose"},
    {"sbNew", TTextRole::Hint, "BtnNew"},
    {"sbOpen", TTextRole::Hint, "BtnOpen"},
    {"sbAddOpen", TTextRole::Hint, "BtnAddOpen"},
    {"sbSave", TTextRole::Hint, "BtnSave"},
    {"sbSaveAs", TTextRole::Hint, "BtnSaveAs"},
    {"sbUp", TTextRole::Hint, "BtnUp"},
    {"sbDown", TTextRole::Hint, "BtnDown"},
    {"sbAdd", TTextRole::Hint, "BtnAdd"},
    {"sbModify", TTextRole::Hint, "BtnModify"},
    {"sbDelete", TTextRole::Hint, "BtnDelete"},
    {"sbDupe", TTextRole::Hint, "BtnDupe"},
    {"sbQSchdule", TTextRole::Hint, "BtnQSchedule"},
    {"sbServer", TTextRole::Hint, "MenuReceiveTime"},
    {"sbLogClear", TTextRole::Hint, "BtnLogDelete"},
    {"Label25", TTextRole::Hint, "FormMenuSetupLabel13"},
    {"BtnGrapic", TTextRole::Caption, "BtnGrapic"},
    // This frame's exit button carries the exit panel's caption, and the clear button its own name.
    {"BitBtnPClose", TTextRole::Caption, "PanelName3"},
    {"sbLogClear", TTextRole::Caption, "BtnLogDelete"},
    // Panels (the board-size and board-version panels are built from settings below).
    {"Panel10", TTextRole::Caption, "PanelName3"},
    {"Panel4", TTextRole::Caption, "MenuFormat"},
    {"Panel14", TTextRole::Caption, "MenuOnline"},
    {"PanelSchName", TTextRole::Caption, "PanelName6"},
    {"pKELMInfor", TTextRole::Caption, "PanelName8"},
    {"pnMenu", TTextRole::Caption, "PanelName10"},
    {"pnLog", TTextRole::Caption, "PanelName11"},
};

// The empty control name goes with the Title role, which ApplyTexts sets on the window itself.
// BConnect and BDisconnect each have two rows with opposite conditions: link mode 0 takes
// FormComportButton2 and 1, any other mode takes 5 and 4.
const TControlText kSignListTexts[] = {
    {"", TTextRole::Title, "FormUserSetCaption"},
    {"cbSelect", TTextRole::Caption, "FormUserSetbtnCheck"},
    {"BGroupModify", TTextRole::Caption, "FormUserSetbtnGroupName"},
    {"btnConnect", TTextRole::Caption, "FormComportButton3"},
    {"btnOpen", TTextRole::Caption, "FormUserSetbtnOpen"},
    {"btnSave", TTextRole::Caption, "FormUserSetbtnSave"},
    {"btnSaveAs", TTextRole::Caption, "FormUserSetbtnSaveAs"},
    {"btnAdd", TTextRole::Caption, "FormUserSetbtnAdd"},
    {"btnModify", TTextRole::Caption, "FormUserSetbtnModify"},
    {"btnDelete", TTextRole::Caption, "FormUserSetbtnDelete"},
    {"btnKELMSet", TTextRole::Caption, "FormUserSetbtnKELMSet"},
    {"btnDupe", TTextRole::Caption, "FormUserSetbtnDupe"},
    {"laAddress", TTextRole::Caption, "FormComportAddress"},
    {"BConnect", TTextRole::Caption, "FormComportButton5", false, TWhen::LinkModeNot0},
    {"BDisconnect", TTextRole::Caption, "FormComportButton4", false, TWhen::LinkModeNot0},
    {"BConnect", TTextRole::Caption, "FormComportButton2", false, TWhen::LinkMode0},
    {"BDisconnect", TTextRole::Caption, "FormComportButton1", false, TWhen::LinkMode0},
    {"btnCancel", TTextRole::Caption, "MessageButton10"},
};

// Added to a text freshly read from the table, not to what the control shows, so applying the
// texts again after a language change does not pile up blanks.
const QString kWidening = QStringLiteral("      ");

// The conditions come in opposite pairs. A control with one row for each half of a pair therefore
// gets one text whatever the state is.
bool Applies(TWhen when, const TMainWindowTextState& s) {
  switch (when) {
    case TWhen::Always: return true;
    case TWhen::MultiComm2: return s.multiComm == 2;
    case TWhen::NotMultiComm2: return s.multiComm != 2;
    case TWhen::LinkModeNot0: return s.linkMode != 0;
    case TWhen::LinkMode0: return s.linkMode == 0;
  }
  // Reached only by a value outside the enumeration; such a row is left out.
  return false;
}

// Taking the array by reference lets the compiler deduce N, so a table can grow without a count
// being passed. The result keeps the row order, which ApplyTexts relies on when one control has
// several rows.
template <size_t N>
std::vector<TAppliedText> TextsOf(const TControlText (&rows)[N], const TUiTextTable& table, const TMainWindowTextState& state) {
  std::vector<TAppliedText> out;
  for (const TControlText& row : rows) {
    if (!Applies(row.when, state)) continue;
    // A key that the table lacks also gives an empty text, and the row is still sent on: the
    // control is emptied instead of keeping its former caption.
    QString text = row.key ? table.Text(QString::fromLatin1(row.key)) : QString();
    if (row.widened) text += kWidening;
    out.push_back({QString::fromLatin1(row.control), row.role, text});
  }
  return out;
}

// Guards only the upper end: a version with fewer parts gives empty strings, and i must not be
// negative.
QString Part(const QStringList& parts, int i) { return i < parts.size() ? parts[i] : QString(); }

}  // namespace

// Only the first part is set off by a dot; the second and third are joined. With type 24 and the
// parts 1, 2, 3 the result is " - FullColor [Ver 1.23]". A type outside the four listed gives
// nullopt.
std::optional<QString> TitleDepthPart(int programType, const QStringList& versionParts) {
  const char* depth = nullptr;
  switch (programType) {
    case 2: depth = " - 3Color [Ver "; break;
    case 3: depth = " - 8Color [Ver "; break;
    case 8: depth = " - 256Color [Ver "; break;
    case 24: depth = " - FullColor [Ver "; break;
    default: return std::nullopt;
  }
  return QString::fromLatin1(depth) + Part(versionParts, 0) + QLatin1Char('.') + Part(versionParts, 1) +
         Part(versionParts, 2) + QLatin1Char(']');
}

// Puts the depth part between the two configured title halves, with 40 blanks before the right
// half. Without a depth part there is no title at all, not a shortened one.
std::optional<QString> MainWindowTitle(const TMainWindowTextState& state) {
  const std::optional<QString> middle = TitleDepthPart(state.programType, state.versionParts);
  if (!middle) return std::nullopt;
  return state.showTitleLeft + *middle + QString(40, QLatin1Char(' ')) + state.showTitleRight;
}

// The parameters come width first but the text shows height first: width 6 and height 2 give "(2R
// x 6C)" behind the panel name in English.
QString BoardSizePanelText(const TUiTextTable& table, int moduleWidth, int moduleHeight) {
  return table.Text(QStringLiteral("PanelName2")) + QStringLiteral(" (") + QString::number(moduleHeight) +
         table.Text(QStringLiteral("FormUserSetGrid12")) + QStringLiteral(" x ") + QString::number(moduleWidth) +
         table.Text(QStringLiteral("FormUserSetGrid13")) + QLatin1Char(')');
}

QString BoardVersionPanelText(const TUiTextTable& table, const TMainWindowTextState& state) {
  // The type is padded with zeros to two digits, so 3 reads "BPP:03Bit" and 24 reads "BPP:24Bit".
  return table.Text(QStringLiteral("PanelName9")) + QStringLiteral(" - ") + state.verInfo1 + state.verInfo2 +
         QStringLiteral(", BPP:") + QStringLiteral("%1").arg(state.programType, 2, 10, QLatin1Char('0')) +
         QStringLiteral("Bit");
}

// Adds the texts that one key cannot give, because they are put together from several entries and
// settings.
std::vector<TAppliedText> MainWindowTexts(const TUiTextTable& table, const TMainWindowTextState& state) {
  std::vector<TAppliedText> out = TextsOf(kMainWindowTexts, table, state);
  out.push_back({QStringLiteral("PanelShowName"), TTextRole::Caption,
                 BoardSizePanelText(table, state.moduleWidth, state.moduleHeight)});
  out.push_back({QStringLiteral("pVerInfor"), TTextRole::Caption, BoardVersionPanelText(table, state)});
  // For an unlisted program type no title entry is made, so the window keeps the title it has.
  if (const std::optional<QString> title = MainWindowTitle(state)) out.push_back({QString(), TTextRole::Title, *title});
  return out;
}

std::vector<TAppliedText> SignListWindowTexts(const TUiTextTable& table, const TMainWindowTextState& state) {
  return TextsOf(kSignListTexts, table, state);
}

namespace {

// Sets one text on whatever kind of object carries the name.
bool ApplyOne(QObject* target, const TAppliedText& t) {
  // QAction is not a QWidget, so it has to be tried before the widget cast below. The Title role
  // does not get this far, since ApplyTexts handles it on the window.
  if (auto* action = qobject_cast<QAction*>(target)) {
    if (t.role == TTextRole::Caption) action->setText(t.text);
    if (t.role == TTextRole::Hint) action->setToolTip(t.text);
    if (t.role == TTextRole::Hide) action->setVisible(false);
    return true;
  }
  auto* widget = qobject_cast<QWidget*>(target);
  if (!widget) return false;
  // Hint and Hide work on any widget and come first; what remains is a caption, whose setter
  // depends on the class.
  if (t.role == TTextRole::Hint) {
    widget->setToolTip(t.text);
  } else if (t.role == TTextRole::Hide) {
    widget->setVisible(false);
  } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
    menu->setTitle(t.text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(t.text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(t.text);
  } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    box->setTitle(t.text);
  } else {
    // A panel without a caption of its own: give it the text as its window title, which
    // panels that draw a caption show.
    widget->setWindowTitle(t.text);
  }
  return true;
}

}  // namespace

QStringList ApplyTexts(QObject* root, const std::vector<TAppliedText>& texts) {
  // The window is walked once for the names of its controls, not once a text. A name several
  // controls share is looked up as before, so the same one of them gets the text.
  QHash<QString, QObject*> unique;
  for (QObject* child : root->findChildren<QObject*>()) {
    const QString name = child->objectName();
    if (name.isEmpty()) continue;
    auto found = unique.find(name);
    // A null pointer marks a shared name. A third control of that name finds the mark and sets it
    // again, so the name never looks unique.
    if (found == unique.end()) unique.insert(name, child);
    else *found = nullptr;
  }
  QStringList missing;
  for (const TAppliedText& t : texts) {
    // A title belongs to the root, which findChildren does not return; a root that is no widget is
    // passed over without being reported.
    if (t.role == TTextRole::Title) {
      if (auto* w = qobject_cast<QWidget*>(root)) w->setWindowTitle(t.text);
      continue;
    }
    QObject* target = unique.value(t.control);
    // Null here means either a shared name or an unknown one. findChild settles both: it picks one
    // of the sharers or returns null again.
    if (!target) target = root->findChild<QObject*>(t.control);
    // The null test must stand first, as it keeps ApplyOne from being called without a target. An
    // object that is neither action nor widget is reported as missing too.
    if (!target || !ApplyOne(target, t)) missing << t.control;
  }
  // A control with both a caption and a hint row would otherwise be listed twice.
  missing.removeDuplicates();
  return missing;
}

// mainWindow must not be null, because ApplyTexts searches it at once; signListWindow may be null
// and is then skipped.
TAppliedWindowTexts ApplyMainWindowTexts(QWidget* mainWindow, QWidget* signListWindow, const TUiTextTable& table,
                                         const TMainWindowTextState& state, const QStringList& groupNames) {
  TAppliedWindowTexts applied;
  applied.missingControls = ApplyTexts(mainWindow, MainWindowTexts(table, state));
  // Duplicates are removed within each window only, so a name missing from both appears twice.
  if (signListWindow) applied.missingControls += ApplyTexts(signListWindow, SignListWindowTexts(table, state));
  // The name tables are built from the same text table and program type, which keeps them in the
  // language just applied.
  applied.names = BuildNameTables(table, state.programType, groupNames);
  return applied;
}

}  // namespace lang
