/** The challenges that other players sent, with revenge and a new challenge. **/
class ChallengesScreen extends Screen {
	public function new() super("menu_mp_challenges");

	override function build():Void {
		Ui.title(this, "CHALLENGES");
		Ui.back(this);
	}
}
