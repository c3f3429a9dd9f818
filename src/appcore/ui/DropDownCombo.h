#pragma once
// A combo box whose entries are built or refilled each time its list is about to drop down.
#include <QComboBox>
#include <functional>

class TDropDownCombo : public QComboBox {
 public:
  explicit TDropDownCombo(QWidget* parent = nullptr, std::function<void()> onDropDown = {})
      : QComboBox(parent), dropDown(std::move(onDropDown)) {}
  std::function<void()> dropDown;  // runs before the list opens
  void showPopup() override;
};
