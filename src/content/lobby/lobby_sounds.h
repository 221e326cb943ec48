#pragma once
// The lobby's own sounds, made by code the first time the lobby is built: the portal's rising
// hum ("LobbyPortalEnter"), the whoosh out of the time travel ("LobbyTimeTravelOut") and the
// island's easy music loop ("LobbyMusic").
namespace orin::lobby {

void EnsureLobbySounds();

}  // namespace orin::lobby
