import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;

/** One pop-up window. The game sends it state objects: "m_desiredState" 1 shows its texts and buttons, 2 its loading
	text, 3 closes it. Each button calls the game's callback named in its state, with this pop-up, whose "m_id" is its
	name. **/
class PopUp extends Sprite {
	public static inline var NORMAL = 1;
	public static inline var LOADING = 2;
	public static inline var CLOSING = 3;

	static inline var WIDTH = 640;
	static inline var HEIGHT = 340;

	public final id:String;
	public final type:Int;
	public var negativeAction:String = "";
	/** What the back button does to a pop-up of the bar's own, which names no game callback. **/
	public var onNegative:Null<Void->Void> = null;
	/** Whatever the movie that asked for the pop-up keeps with it. **/
	public var userData:Dynamic = null;
	/** How the pop-up closes itself, for the movie's own "PopUp_SendCloseMessage". **/
	public var onClose:Null<Void->Void> = null;

	var header = "";
	var text = "";
	var loadingText = "";
	var gray = false;
	final buttons:Dynamic = {};
	var state = NORMAL;

	public function new(id:String, type:Int) {
		super();
		this.id = id;
		this.type = type;
		name = "popup_" + id;
		x = (Look.STAGE_WIDTH - WIDTH) / 2;
		y = (Look.STAGE_HEIGHT - HEIGHT) / 2;
	}

	/** Takes the members that the state carries; the others keep their values. Returns false once it closes. **/
	public function update(s:Dynamic):Bool {
		if (s.NegativeActionFunction != null)
			negativeAction = s.NegativeActionFunction;
		if (s.HeaderStateText_state != null)
			header = s.HeaderStateText_state.m_text;
		if (s.NormalStateText_state != null) {
			text = s.NormalStateText_state.m_text;
			gray = s.NormalStateText_state.m_useGray == true;
		}
		if (s.LoadingStateText_state != null)
			loadingText = s.LoadingStateText_state.m_text;
		for (button in ["LeftButton_state", "RightButton_state", "OkButton_state", "BuyButton_state", "CloseButton_state"]) {
			final b:Dynamic = Reflect.field(s, button);
			if (b != null)
				Reflect.setField(buttons, button, b);
		}
		if (s.m_desiredState != null)
			state = Std.int(s.m_desiredState);
		if (state == CLOSING)
			return false;
		draw();
		return true;
	}

	/** What the platform's back button does to it. **/
	public function negative():Void {
		if (onNegative != null)
			onNegative();
		else if (negativeAction != "")
			call(negativeAction);
	}

	function draw():Void {
		while (numChildren > 0)
			removeChildAt(0);
		addChild(new Panel(WIDTH, HEIGHT, type == 2 ? Look.PANEL : Look.PANEL_RAISED, 1.0));
		// Without a header the text starts below the close button, which stands in the top corner.
		final close:Dynamic = Reflect.field(buttons, "CloseButton_state");
		final hasClose = close != null && close.m_onClickFunction != null && close.m_onClickFunction != "";
		var top = header == "" && hasClose ? 72.0 : 24.0;
		if (header != "") {
			put(new Label(header, WIDTH - 2 * Look.GAP, Look.TEXT_LARGE, Look.ACCENT, "center", true, true), Look.GAP, top);
			top += 56;
		}
		final body = state == LOADING ? (loadingText == "" ? "..." : loadingText) : text;
		final shown = new Label(body, WIDTH - 2 * Look.GAP, Look.TEXT, gray ? Look.INK_MUTED : Look.INK, "center");
		// A text with markup (the save conflict's dates and icons) shows as the player's HTML.
		if (body.indexOf("<") >= 0)
			shown.showMarkup(body);
		put(shown, Look.GAP, top);
		if (state == LOADING)
			return;
		final shown = [for (button in ["LeftButton_state", "BuyButton_state", "OkButton_state", "RightButton_state"])
			if (Reflect.field(buttons, button) != null && Reflect.field(buttons, button).m_onClickFunction != null
				&& Reflect.field(buttons, button).m_onClickFunction != "") button];
		final row:Array<Button> = [];
		for (button in shown) {
			final b:Dynamic = Reflect.field(buttons, button);
			final handler:String = b.m_onClickFunction;
			// A price goes on its button, in the currency that its icon names.
			final label:String = b.m_textPrice == null ? b.m_text
				: b.m_text + "  " + Std.int(b.m_textPrice) + (b.m_iconFrame == "cash" ? " CASH" : " COINS");
			// Two buttons with long captions ("KEEP ONLINE GAME") take the wider plates, so that they stay legible.
			final wide = b.m_textPrice != null || (shown.length <= 2 && label.length > 12);
			row.push(new Button(button == "OkButton_state" ? "btnOk" : "btn" + button.split("_")[0], label,
				() -> call(handler), wide ? 280 : 200));
		}
		var width:Float = (row.length - 1) * Look.GAP;
		for (button in row)
			width += button.width;
		var x = (WIDTH - width) / 2;
		for (button in row) {
			put(button, x, HEIGHT - Look.BUTTON_HEIGHT - 24);
			x += button.width + Look.GAP;
		}
		if (hasClose) {
			final handler:String = close.m_onClickFunction;
			put(new Button("btnClose", "X", () -> call(handler), 56, 56, Look.INK_MUTED), WIDTH - 56 - 8, 8);
		}
	}

	function call(handler:String):Void {
		if (handler == "PopUp_SendCloseMessage") {
			if (onClose != null)
				onClose();
			return;
		}
		final f:Dynamic = Reflect.field(Natives.call, handler);
		if (f != null)
			f({m_id: id});
	}

	function put(child:Sprite, x:Float, y:Float):Void {
		child.x = x;
		child.y = y;
		addChild(child);
	}
}
