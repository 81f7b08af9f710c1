/** The multiplayer hub: its challenges, leaderboards and teams are all kept by the online service. **/
class MultiPlayer extends OfflineMenu {
	public function new() {
		super("menu_mp_offline", "MULTIPLAYER",
			"Challenges, leaderboards and teams are shared through the game's online service, which this game does not reach. Race the career and the daily races instead.");
	}
}
