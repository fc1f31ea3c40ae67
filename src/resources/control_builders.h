/*
 * Builds ControlTemplate values with designated initialisers, one constexpr function per kind of
 * control, so each dialog table stays a compile-time array. Each builder sets only the fields its
 * kind needs and leaves the rest at ControlTemplate's defaults. Disabled and Hidden take a
 * finished template and return a copy with one flag set, so they can wrap any builder.
 */
#pragma once

#include "ui/dialog_template.h"

// Shorthands that keep the dialog tables one line per control.
namespace zelvan::resources::build {

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogRect;

constexpr ControlTemplate Button(int id, std::string_view caption, DialogRect rect) {
  return {
      .id = id, .kind = ControlKind::PushButton, .caption = caption, .rect = rect, .tabStop = true};
}
constexpr ControlTemplate DefaultButton(int id, std::string_view caption, DialogRect rect) {
  return {.id = id,
          .kind = ControlKind::DefaultPushButton,
          .caption = caption,
          .rect = rect,
          .tabStop = true};
}
constexpr ControlTemplate CheckBox(int id, std::string_view caption, DialogRect rect) {
  return {.id = id,
          .kind = ControlKind::AutoCheckBox,
          .caption = caption,
          .rect = rect,
          .tabStop = true};
}
// The first radio of a group is the only one reached by Tab, as in any dialog.
constexpr ControlTemplate FirstRadio(int id, std::string_view caption, DialogRect rect) {
  return {.id = id,
          .kind = ControlKind::AutoRadioButton,
          .caption = caption,
          .rect = rect,
          .groupStart = true,
          .tabStop = true};
}
// A later radio of a group gets neither a Tab stop nor a group start, so it joins the group that
// the last FirstRadio began.
constexpr ControlTemplate Radio(int id, std::string_view caption, DialogRect rect) {
  return {.id = id, .kind = ControlKind::AutoRadioButton, .caption = caption, .rect = rect};
}
constexpr ControlTemplate Edit(int id, DialogRect rect) {
  return {.id = id, .kind = ControlKind::EditBox, .rect = rect, .tabStop = true};
}
// Differs from Edit only in setting digitsOnly.
constexpr ControlTemplate DigitsEdit(int id, DialogRect rect) {
  return {
      .id = id, .kind = ControlKind::EditBox, .rect = rect, .digitsOnly = true, .tabStop = true};
}
// A spin button is no Tab stop of its own; buddy names the control it is paired with.
constexpr ControlTemplate Spin(int id, int buddy, DialogRect rect) {
  return {.id = id, .kind = ControlKind::SpinButton, .rect = rect, .buddy = buddy};
}
// Frames and the id-less labels leave id at its default, so no code can address them by id.
constexpr ControlTemplate Frame(std::string_view caption, DialogRect rect) {
  return {.kind = ControlKind::GroupBox, .caption = caption, .rect = rect};
}
constexpr ControlTemplate Label(std::string_view caption, DialogRect rect) {
  return {.kind = ControlKind::StaticLabel, .caption = caption, .rect = rect};
}
// This overload is for labels the code writes into at run time, such as the busy window's item and
// bytes lines.
constexpr ControlTemplate Label(int id, std::string_view caption, DialogRect rect) {
  return {.id = id, .kind = ControlKind::StaticLabel, .caption = caption, .rect = rect};
}
constexpr ControlTemplate DropDown(int id, DialogRect rect) {
  return {.id = id, .kind = ControlKind::DropDownList, .rect = rect, .tabStop = true};
}
constexpr ControlTemplate ListView(int id, DialogRect rect) {
  return {.id = id, .kind = ControlKind::ListView, .rect = rect, .tabStop = true};
}
constexpr ControlTemplate Swatch(int id, DialogRect rect) {
  return {.id = id, .kind = ControlKind::ColourSwatch, .rect = rect};
}
constexpr ControlTemplate ProgramIcon(DialogRect rect) {
  return {.kind = ControlKind::Icon, .rect = rect};
}

// Takes the template by value, so Disabled(Button(...)) changes only the copy and still works
// inside a constexpr table.
constexpr ControlTemplate Disabled(ControlTemplate control) {
  control.disabled = true;
  return control;
}
constexpr ControlTemplate Hidden(ControlTemplate control) {
  control.hidden = true;
  return control;
}

}  // namespace zelvan::resources::build
