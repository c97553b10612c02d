/*
 * Turns the story's events into values of two separate hiding flags and resets of one text box.
 * Hiding by the script also wipes the page, and showing the window again does not bring that text
 * back.
 */
#include "script/message_window.h"

void CMessageWindow::Create(CGfxDevice* device, int text_style, uint32_t clock_ms) {
  textbox_.Create(device, clock_ms);
  textbox_.SetTextStyle(text_style);
}

void CMessageWindow::StartState() {
  textbox_.PutText(-1);
  textbox_.SetPosition(0, 444);
  hidden_by_script_ = false;
  hidden_by_player_ = false;
  textbox_.ShowNameWindow(0);
}

void CMessageWindow::ResetForNewStory() {
  textbox_.PutText(-1);
  textbox_.SetAlpha(255);
  textbox_.ShowNameWindow(0);
  hidden_by_script_ = true;
  hidden_by_player_ = false;
}

void CMessageWindow::ShowByScript() {
  hidden_by_script_ = false;
  hidden_by_player_ = false;
}

void CMessageWindow::ShowAtOnce() {
  ShowByScript();
  textbox_.SetAlpha(255);
}

void CMessageWindow::HideByScript() {
  hidden_by_script_ = true;
  hidden_by_player_ = false;
  ClearPage();
}

// If the player's flag was set, it stays so, and ShowByScript must then clear both.
void CMessageWindow::HideUnderBlackOut() {
  hidden_by_script_ = true;
  ClearPage();
}

void CMessageWindow::ClearPage() {
  textbox_.PutText(-1);
  textbox_.ShowNameWindow(0);
}
