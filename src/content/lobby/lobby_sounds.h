#pragma once
// The lobby's own sounds, made by code the first time the lobby is built: the portal's rising
// hum ("LobbyPortalEnter") and the whoosh out of the time travel ("LobbyTimeTravelOut"). Its
// music is the level radio's.
namespace orin::lobby {

void EnsureLobbySounds();

}  // namespace orin::lobby
