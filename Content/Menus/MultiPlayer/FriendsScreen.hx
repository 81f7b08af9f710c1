/** The friends' ranking, and the best friend on each track. **/
class FriendsScreen extends Screen {
	public function new() super("menu_mp_friends");

	override function build():Void {
		Ui.title(this, "FRIENDS");
		Ui.back(this);
	}
}
