// The interface kit: what every screen draws its interface with. The seven
// interface fonts and the line object, the three system textures, the
// shared interface texture (SYSTEM\dialog_base1.png), the title's tile
// textures, the untextured quads, the buttons and pieces cut from the
// textures, and the routines that draw solid rectangles, rounded frame
// boxes, tiled window frames and the panel's turning menu icon.
//
// The game object makes one kit and sets it up in Init's order:
//   kit.SetupQuads();
//   for (int n = 1; n <= 3; ++n) kit.LoadSystemTexture(device, n);
//   kit.CreateTitleTextures(device, count);
//   ... kit.LoadInterfaceTexture(device); ... kit.SetupSystemButtonUV(); ...
//   kit.SetupFrameBoxSprites();  (the option screen's set-up)
//   kit.CutSharedSprites();
// The fonts and the line are device objects: CreateFonts after the device
// is made and after every reset, ReleaseDeviceFonts before.
//
// All drawing is on the device given, at its sprite depth, in screen pixels;
// colours are 0xRRGGBB with a separate alpha 0..255.
#pragma once

#include <cstdint>

#include "platform/gfx_device.h"
#include "resources/dynamic_texture.h"
#include "resources/font_table.h"
#include "resources/image.h"
#include "resources/interface_font.h"
#include "resources/interface_line.h"
#include "resources/sprite.h"

class CPackFile;

// Sets up a w x h sprite at (0, 0) showing the texel rectangle (tx, ty,
// tw, th) of a 256x256 texture: white, alpha 255, blend mode 0.
void CutSprite(CSprite* sprite, float w, float h, CDynamicTexture* texture, float tx, float ty, float tw, float th);

class CInterfaceKit {
 public:
  static constexpr int kSystemTextureCount = 3;
  static constexpr int kTitleTextureCount = 19;
  // SYSTEM\battle_select.png in 16x16 tiles.
  static constexpr int kBattlePanelCols = 44;
  static constexpr int kBattlePanelRows = 12;

  // system: the archive the pictures come from; scratch: the picture the
  // set-up decodes into (shared with the other set-up steps).
  CInterfaceKit(const CPackFile& system, CImage32& scratch);
  CInterfaceKit(const CInterfaceKit&) = delete;
  CInterfaceKit& operator=(const CInterfaceKit&) = delete;

  // ---- set-up (interface_kit.cpp)

  // The black fade quad and the white story and gallery quads, untextured
  // 8x8.
  void SetupQuads();
  // Loads "SYSTEM\systex<n>.png" into system texture n - 1. Only a whole
  // 256x256 picture is uploaded; otherwise the texture stays clear (logged).
  void LoadSystemTexture(CGfxDevice* device, int n);
  // Makes the first `count` title textures (256x256); the others are never
  // drawn and not made.
  void CreateTitleTextures(CGfxDevice* device, int count);
  // The shared interface texture from "SYSTEM\dialog_base1.png" and the
  // sprites cut from it: the window frame tiles, the back button, the
  // option-tab pieces and the movie gallery's piece. Before the save/load,
  // choice and option screens' set-up, which draw from the texture too.
  void LoadInterfaceTexture(CGfxDevice* device);
  // The system menu's icons and the menu icon from systex1; the icon angle
  // becomes 0.
  void SetupSystemButtonUV();
  // The frame boxes' sprites from systex2: the option screen's set-up.
  void SetupFrameBoxSprites();
  // The window-frame tiles from the given texture (the interface texture).
  void SetupWindowFrameTiles(CDynamicTexture* dialog_texture);
  // The rollback screen's buttons, the dialog's and save/load screen's wide
  // buttons and the in-game panel's pieces, from the system textures.
  void CutSharedSprites();

  // Creates the seven interface fonts of kInterfaceFonts (font_table.h)
  // and the line object (3 pixels wide, pattern scale 0.5) on the device;
  // a font or line that cannot be made is logged and draws nothing.
  void CreateFonts(CGfxDevice* device);
  // Releases the seven fonts, then the line object.
  void ReleaseDeviceFonts();

  // ---- drawing (interface_draw.cpp)

  // A solid rectangle. It sets no blend state: it draws with the blend
  // states the previous draw left. Draws untextured: no texture stays
  // bound.
  void FillRectColor(CGfxDevice* device, float x, float y, float w, float h, uint32_t rgb, int alpha);
  // A rounded box of alpha 192 around (x, y, w, h), 8 pixels wider on each
  // side: from (x - 8, y - 8) to (x + w + 8, y + h + 8). Drawn without the
  // depth test, which is switched on afterwards whatever it was before.
  // Nothing without a device.
  void DrawFrameBox(CGfxDevice* device, float x, float y, float w, float h, uint32_t rgb);
  // The same with the given alpha.
  void DrawFrameBoxAlpha(CGfxDevice* device, float x, float y, float w, float h, uint32_t rgb, int alpha);
  // The box of DrawFrameBox with a 3-pixel outline in border_rgb along its
  // outer edge, rounded at the corners.
  void DrawFrameBoxBordered(CGfxDevice* device, float x, float y, float w, float h, uint32_t rgb,
                            uint32_t border_rgb);
  // A frame of 32x32 tiles: corners at (x, y) and (x + 32 cols, y + 32 rows),
  // edges and centre between; fractional sizes let the last edge tiles
  // overlap the far corners.
  void DrawWindowFrame(CGfxDevice* device, float x, float y, float cols, float rows);
  // The panel's menu icon at (752, 412): turning (0.36 degrees a
  // millisecond, for the frame's `ms`) and lit, or standing at its angle at
  // half alpha.
  void DrawMenuIcon(CGfxDevice* device, bool turning, uint32_t ms);
  // Degrees the menu icon is turned by.
  float MenuIconAngle() const { return menu_icon_angle_; }

  // ---- what the screens draw with

  // fonts: Font(kFontStandard).DrawText(text, rect, 0xFFFFFFFF, DT_CENTER), ...
  CInterfaceFont& Font(int index) { return fonts_[index]; }
  const CInterfaceFont& Font(int index) const { return fonts_[index]; }
  // Line().Draw(device, points, 5, colour, frame_ms) for a crawling outline.
  CInterfaceLine& Line() { return line_; }
  const CInterfaceLine& Line() const { return line_; }

  // SYSTEM\systex1.png .. systex3.png by index 0..2.
  CDynamicTexture& SystemTexture(int index) { return systex_[index]; }
  const CDynamicTexture& SystemTexture(int index) const { return systex_[index]; }
  // SYSTEM\dialog_base1.png (256x256): the window frame, the back button,
  // the option tabs, the choice boxes and the save/load screen draw from it.
  CDynamicTexture& InterfaceTexture() { return interface_texture_; }
  const CDynamicTexture& InterfaceTexture() const { return interface_texture_; }
  // The title textures, a tile pool the title screen cuts its items and
  // the timed choice's panel into, and how many tiles it has cut.
  CDynamicTexture* TitleTextures() { return title_textures_; }
  const CDynamicTexture& TitleTexture(int index) const { return title_textures_[index]; }
  int32_t TitleTileCount() const { return title_texture_count_; }
  void SetTitleTileCount(int32_t count) { title_texture_count_ = count; }

  // Untextured 8x8 quads, scaled where they are drawn.
  CSprite& FadeQuad() { return fade_quad_; }  // black: title, galleries, rollback, story
  const CSprite& FadeQuad() const { return fade_quad_; }
  CSprite& WhiteQuad() { return white_quad_; }  // white: story
  const CSprite& WhiteQuad() const { return white_quad_; }
  CSprite& GalleryQuad() { return gallery_quad_; }  // white: galleries
  const CSprite& GalleryQuad() const { return gallery_quad_; }

  // Interface buttons, [0] normal and [1] lit (the panel's pieces: auto
  // off, auto on, skip off, skip on).
  CSprite& RollbackButtonSmall(int state) { return rollback_buttons_small_[state]; }  // 64x16, systex1
  CSprite& RollbackButtonWide(int state) { return rollback_buttons_wide_[state]; }    // 128x16, systex1
  CSprite& WideButtonFirst(int state) { return wide_buttons_first_[state]; }          // 128x32, systex3
  CSprite& WideButtonSecond(int state) { return wide_buttons_second_[state]; }        // 128x32, systex3
  CSprite& PanelPiece(int index) { return panel_pieces_[index]; }                     // 64x16, systex1
  const CSprite& PanelPiece(int index) const { return panel_pieces_[index]; }
  CSprite& BackButton(int state) { return back_button_[state]; }  // 64x64: save/load, options, galleries
  const CSprite& BackButton(int state) const { return back_button_[state]; }
  // 32x96 from 32x32 texels at (96, 32k), k = 0..5.
  CSprite& OptionTabPiece(int index) { return option_tab_pieces_[index]; }
  const CSprite& OptionTabPiece(int index) const { return option_tab_pieces_[index]; }
  CSprite& MovieGalleryPiece() { return movie_gallery_piece_; }  // 32x32 from (224, 224)
  const CSprite& MovieGalleryPiece() const { return movie_gallery_piece_; }
  // Row by row: top-left, top, top-right, left, centre, right,
  // bottom-left, bottom, bottom-right; alpha 168.
  const CSprite& WindowFrameTile(int piece) const { return window_frame_tiles_[piece]; }
  // System menu icon k (0..3): [2k] normal, [2k + 1] lit; 128x32.
  CSprite& SystemMenuIcon(int index) { return system_menu_icons_[index]; }
  const CSprite& SystemMenuIcon(int index) const { return system_menu_icons_[index]; }
  // 32x32: normal, lit (also the menu's close button).
  const CSprite& MenuIcon(int state) const { return menu_icon_[state]; }
  // The timed choice's panel in 16x16 tiles, [column][row]: cut into the
  // title textures by the title's set-up, after its items (from tile
  // (0, 0) on, column by column).
  CSprite& BattlePanelTile(int col, int row) { return battle_panel_sprites_[col][row]; }

 private:
  const CPackFile& system_;
  CImage32& scratch_;

  // In the order the game object held them.
  CDynamicTexture interface_texture_;
  CSprite back_button_[2];
  CSprite option_tab_pieces_[6];
  CSprite movie_gallery_piece_;

  CDynamicTexture systex_[kSystemTextureCount];
  CDynamicTexture title_textures_[kTitleTextureCount];
  int32_t title_texture_count_ = 0;

  CSprite fade_quad_;
  CSprite white_quad_;
  CSprite gallery_quad_;

  CSprite rollback_buttons_small_[2];
  CSprite rollback_buttons_wide_[2];
  CSprite wide_buttons_first_[2];
  CSprite wide_buttons_second_[2];
  CSprite panel_pieces_[4];

  CInterfaceFont fonts_[kInterfaceFontCount];
  CInterfaceLine line_;

  CSprite frame_corner_;  // 8x8, systex2 texels (240, 224): the rounded corner
  CSprite frame_ring_;    // 8x8, systex2 texels (224, 224): the outline's corner
  CSprite frame_edge_;    // untextured 8x8
  CSprite fill_quad_;     // untextured, blend mode 3: FillRectColor
  CSprite window_frame_tiles_[9];
  CSprite system_menu_icons_[8];
  CSprite menu_icon_[2];
  CSprite battle_panel_sprites_[kBattlePanelCols][kBattlePanelRows];
  float menu_icon_angle_ = 0;
};
