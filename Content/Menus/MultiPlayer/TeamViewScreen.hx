/** A team's members and wall. **/
class TeamViewScreen extends Screen {
	public function new() super("menu_mp_team_view");

	override function build():Void {
		backdrop();
		Ui.title(this, "TEAM");
		Ui.back(this);
	}

	/** The text of a wall post as the player types it; `editing` while the keyboard is still open. **/
	public function updatePostText(text:String, editing:Bool):Void {}
}
