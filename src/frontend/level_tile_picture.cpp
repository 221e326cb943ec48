#include "frontend/level_tile_picture.h"

#include <filesystem>

#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace orin {

void LevelTilePicture::OnEnable() {
    if (tried_ || !picture) return;
    tried_ = true;
    auto path = Resources::Resolve(resource);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
    // A missing or broken picture leaves the tile as it is: its number still names the level.
    auto tex = Texture::LoadPNG(path);
    if (!tex) return;
    picture->sprite = Sprite::FromTexture(tex);
    picture->gameObject()->SetActive(true);
    loaded_ = true;
}

}  // namespace orin
