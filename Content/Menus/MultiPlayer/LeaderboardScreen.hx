/** The leaderboards and their prizes. **/
class LeaderboardScreen extends Screen {
	public function new() super("menu_mp_leaderboard");

	override function build():Void {
		backdrop();
		Ui.title(this, "LEADERBOARDS");
		Ui.back(this);
	}
}
