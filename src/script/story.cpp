#include "script/story.h"

CStory::CStory(CADV& adv, INavigator& navigator, SettingsBlock& settings, CReadText& read_text, CGalleryRecord& gallery,
               ILayerHost& layer_host, CLayerPictures& pictures)
    : interpreter_(adv, {state_, effects_, navigator, settings, read_text, gallery}),
      sound_(adv, state_, history_),
      choices_(adv, state_),
      layer_parts_{layer_host, pictures,     navigator,  state_,  effects_,
                   history_,   interpreter_, animation_, gallery, settings},
      bg_(layer_parts_),
      chr_(layer_parts_) {}
CStory::~CStory() = default;
