import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;

/** A screen that lives on the game's online service, as this game shows it without one: its title, what it would
	hold, and the way back to the screen before. **/
class OfflineNotice extends Sprite {
	static inline var WIDTH = 640;
	static inline var HEIGHT = 300;

	public function new(name:String, title:String, text:String) {
		super();
		this.name = name;
		addChild(new Panel(WIDTH, HEIGHT));
		final inner = WIDTH - 2 * Look.GAP * 2;
		put(new Label(title, inner, Look.TITLE, Look.ACCENT, "left", true, true), Look.GAP * 2, Look.GAP * 2);
		put(new Label(text, inner, Look.TEXT, Look.INK), Look.GAP * 2, Look.GAP * 2 + Look.TITLE * 1.6);
		final back = new Button("mc_btn_back", "BACK", () -> Natives.call.CBHideMenu());
		put(back, WIDTH - Look.BUTTON_WIDTH - Look.GAP * 2, HEIGHT - Look.BUTTON_HEIGHT - Look.GAP * 2);
		x = (Look.STAGE_WIDTH - WIDTH) / 2;
		y = (Look.STAGE_HEIGHT - HEIGHT) / 2;
	}

	function put(child:Sprite, left:Float, top:Float):Void {
		child.x = left;
		child.y = top;
		addChild(child);
	}
}
