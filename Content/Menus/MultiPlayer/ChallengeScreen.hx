/** A challenge being drawn: the search for opponents, the opponents found and the rewards. **/
class ChallengeScreen extends Screen {
	public function new() super("menu_mp_challenge");

	override function build():Void {
		Ui.title(this, "CHALLENGE");
		Ui.back(this);
	}
}
