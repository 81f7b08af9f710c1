/** The hub, where the multiplayer screens start. **/
class HubScreen extends Screen {
	public function new() super("menu_mp_hub");

	override function build():Void {
		Ui.title(this, "MULTIPLAYER");
		Ui.back(this);
	}
}
