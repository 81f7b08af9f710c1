/** The player-profile screen, whose profiles are read from the online service. **/
class PlayerProfile extends OfflineMenu {
	public function new() {
		super("menu_player_profile", "PROFILE",
			"Player profiles are shared through the game's online service, which this game does not reach.");
	}
}
