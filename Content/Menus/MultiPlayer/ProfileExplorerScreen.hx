/** A friend's profile, or the player's own over the player's car. **/
class ProfileExplorerScreen extends Screen {
	public function new() super("menu_mp_profile_explorer");

	override function build():Void {
		Ui.title(this, "PROFILE");
		Ui.back(this);
	}
}
