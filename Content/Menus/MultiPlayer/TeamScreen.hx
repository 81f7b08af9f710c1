/** The player's team, or the way to one. **/
class TeamScreen extends Screen {
	public function new() super("menu_mp_team");

	override function build():Void {
		backdrop();
		Ui.title(this, "TEAM");
		Ui.back(this);
	}
}
