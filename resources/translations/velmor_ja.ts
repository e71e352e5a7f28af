<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>FilterGalleryControls</name>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Drag around the dial to set the angle. Use the arrow keys for precise changes; hold Shift for larger steps.</source>
        <translation>ダイヤルの周りをドラッグして角度を設定します。矢印キーで細かく変更し、Shift キーを押しながらだと大きく変更します。</translation>
    </message>
    <message>
        <source>Waveform</source>
        <translation>波形</translation>
    </message>
    <message>
        <source>Drag horizontally to change phase and vertically to change amplitude. Use the mouse wheel to change wavelength.</source>
        <translation>左右にドラッグすると位相、上下にドラッグすると振幅を変更します。マウスホイールで波長を変更します。</translation>
    </message>
</context>
<context>
    <name>QMainWindow</name>
    <message>
        <source>%1 adjustment layer</source>
        <translation>%1 調整レイヤー</translation>
    </message>
    <message>
        <source>Added %1 adjustment layer</source>
        <translation>%1 調整レイヤーを追加しました</translation>
    </message>
    <message>
        <source>Cancelled %1</source>
        <translation>%1をキャンセルしました</translation>
    </message>
    <message>
        <source>Filters are unavailable in Quick Mask mode</source>
        <translation>クイックマスクモードではフィルターを使用できません</translation>
    </message>
    <message>
        <source>Filters are unavailable while viewing a document channel</source>
        <translation>ドキュメントのチャンネルを表示している間はフィルターを使用できません</translation>
    </message>
    <message>
        <source>Select an editable RGB pixel layer</source>
        <translation>編集可能な RGB ピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Layer pixels are locked.</source>
        <translation>レイヤーのピクセルはロックされています。</translation>
    </message>
    <message>
        <source>The layer is hidden. Show it to edit it.</source>
        <translation>レイヤーが非表示です。編集するには表示してください。</translation>
    </message>
    <message>
        <source>This Smart Object can only preserve its imported filters</source>
        <translation>このスマートオブジェクトは読み込んだフィルターを保持することしかできません</translation>
    </message>
    <message>
        <source>Only Gaussian Blur, High Pass, Median, Dust &amp; Scratches, and Surface Blur are currently editable as Smart Filters</source>
        <translation>現在スマートフィルターとして編集できるのは、ぼかし (ガウス)、ハイパス、明るさの中間値、ダスト＆スクラッチ、ぼかし (表面) のみです</translation>
    </message>
    <message>
        <source>Filter preview failed: %1</source>
        <translation>フィルターのプレビューに失敗しました: %1</translation>
    </message>
    <message>
        <source>Applying %1...
%2</source>
        <translation>%1を適用中...
%2</translation>
    </message>
    <message>
        <source>%1 made no changes</source>
        <translation>%1による変更はありませんでした</translation>
    </message>
    <message>
        <source>Filter: %1</source>
        <translation>フィルター: %1</translation>
    </message>
    <message>
        <source>Applied %1</source>
        <translation>%1を適用しました</translation>
    </message>
    <message>
        <source>Filter failed</source>
        <translation>フィルターに失敗しました</translation>
    </message>
    <message>
        <source>Select an adjustment layer to edit its settings</source>
        <translation>設定を編集する調整レイヤーを選択してください</translation>
    </message>
    <message>
        <source>This adjustment layer has no editable settings</source>
        <translation>この調整レイヤーには編集できる設定がありません</translation>
    </message>
    <message>
        <source>Cancelled adjustment edit</source>
        <translation>調整の編集をキャンセルしました</translation>
    </message>
    <message>
        <source>Edit %1 adjustment</source>
        <translation>%1の調整を編集</translation>
    </message>
    <message>
        <source>Updated adjustment layer</source>
        <translation>調整レイヤーを更新しました</translation>
    </message>
    <message>
        <source>Rasterize the Smart Object before applying destructive filters or adjustments</source>
        <translation>元に戻せないフィルターや調整を適用する前に、スマートオブジェクトをラスタライズしてください</translation>
    </message>
    <message>
        <source>Visual Filter Stack</source>
        <translation>ビジュアルフィルタースタック</translation>
    </message>
    <message>
        <source>Editable Smart Filters currently support documents up to 64 megapixels</source>
        <translation>編集可能なスマートフィルターは現在 64 メガピクセルまでのドキュメントに対応しています</translation>
    </message>
    <message>
        <source>Could not render this Smart Object</source>
        <translation>このスマートオブジェクトを描画できませんでした</translation>
    </message>
    <message>
        <source>Cancelled Visual Filters &amp; Looks</source>
        <translation>ビジュアルフィルターとルックをキャンセルしました</translation>
    </message>
    <message>
        <source>No visual filter applied</source>
        <translation>ビジュアルフィルターは適用されていません</translation>
    </message>
    <message>
        <source>Add Smart Filter Stack</source>
        <translation>スマートフィルタースタックを追加</translation>
    </message>
    <message>
        <source>Added %1 as editable Smart Filters</source>
        <translation>%1を編集可能なスマートフィルターとして追加しました</translation>
    </message>
    <message>
        <source>This Smart Filter descriptor cannot be edited safely</source>
        <translation>このスマートフィルターの記述は安全に編集できません</translation>
    </message>
    <message>
        <source>Rasterize Smart Object?</source>
        <translation>スマートオブジェクトをラスタライズしますか？</translation>
    </message>
    <message>
        <source>This Look includes effects without an editable Photoshop Smart Filter mapping. Rasterize the Smart Object and apply the complete Look destructively?</source>
        <translation>このルックには、編集可能な Photoshop のスマートフィルターに対応しない効果が含まれています。スマートオブジェクトをラスタライズして、ルック全体を元に戻せない形で適用しますか？</translation>
    </message>
    <message>
        <source>Rasterized Smart Object and applied %1</source>
        <translation>スマートオブジェクトをラスタライズして%1を適用しました</translation>
    </message>
    <message>
        <source>Applying %1...</source>
        <translation>%1を適用中...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>トーンカーブ</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>色相・彩度</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>カラーバランス</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>レベル補正</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Open source photo editing. Free forever, no subscriptions.</source>
        <translation>オープンソースの写真編集。ずっと無料、サブスクリプションなし。</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>Starting workspace...</source>
        <translation>ワークスペースを起動しています...</translation>
    </message>
    <message>
        <source>Velmor is ready.</source>
        <translation>Velmor の準備ができました。</translation>
    </message>
    <message>
        <source>Settings file:</source>
        <translation>設定ファイル:</translation>
    </message>
    <message>
        <source>Open Settings Folder</source>
        <translation>設定フォルダーを開く</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Could not open settings folder.</source>
        <translation>設定フォルダーを開けませんでした。</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>アップデートを確認しています...</translation>
    </message>
    <message>
        <source>Update checks are disabled.</source>
        <translation>アップデートの確認は無効です。</translation>
    </message>
    <message>
        <source>Update available: Velmor %1.</source>
        <translation>アップデートがあります: Velmor %1。</translation>
    </message>
    <message>
        <source>Update available.</source>
        <translation>アップデートがあります。</translation>
    </message>
    <message>
        <source>Velmor is up to date (%1).</source>
        <translation>Velmor は最新です (%1)。</translation>
    </message>
    <message>
        <source>Velmor is up to date.</source>
        <translation>Velmor は最新です。</translation>
    </message>
    <message>
        <source>Update check failed.</source>
        <translation>アップデートの確認に失敗しました。</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Preset...</source>
        <translation>プリセット...</translation>
    </message>
    <message>
        <source>Choose Color...</source>
        <translation>カラーを選択...</translation>
    </message>
    <message>
        <source>Add Stop</source>
        <translation>分岐点を追加</translation>
    </message>
    <message>
        <source>Remove Stop</source>
        <translation>分岐点を削除</translation>
    </message>
    <message>
        <source>Choose Gradient Stop Color</source>
        <translation>グラデーションの分岐点のカラーを選択</translation>
    </message>
    <message>
        <source>Photo Looks</source>
        <translation>フォトルック</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>シャープ</translation>
    </message>
    <message>
        <source>Distort</source>
        <translation>ゆがみ</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>ノイズ</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>ピクセレート</translation>
    </message>
    <message>
        <source>Stylize</source>
        <translation>表現手法</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Adjustments</source>
        <translation>色調補正</translation>
    </message>
    <message>
        <source>Photoshop Document</source>
        <translation>Photoshop ドキュメント</translation>
    </message>
    <message>
        <source>PNG Image</source>
        <translation>PNG 画像</translation>
    </message>
    <message>
        <source>JPEG Image</source>
        <translation>JPEG 画像</translation>
    </message>
    <message>
        <source>Bitmap Image</source>
        <translation>ビットマップ画像</translation>
    </message>
    <message>
        <source>TIFF Image</source>
        <translation>TIFF 画像</translation>
    </message>
    <message>
        <source>WebP Image</source>
        <translation>WebP 画像</translation>
    </message>
    <message>
        <source>GIF Image</source>
        <translation>GIF 画像</translation>
    </message>
    <message>
        <source>Aseprite Image</source>
        <translation>Aseprite 画像</translation>
    </message>
    <message>
        <source>Targa Image</source>
        <translation>Targa 画像</translation>
    </message>
    <message>
        <source>Windows Icon</source>
        <translation>Windows アイコン</translation>
    </message>
    <message>
        <source>Windows Cursor</source>
        <translation>Windows カーソル</translation>
    </message>
    <message>
        <source>PCX Image</source>
        <translation>PCX 画像</translation>
    </message>
    <message>
        <source>Amiga IFF Image</source>
        <translation>Amiga IFF 画像</translation>
    </message>
    <message>
        <source>Camera Raw Image</source>
        <translation>Camera Raw 画像</translation>
    </message>
    <message>
        <source>HEIF Image</source>
        <translation>HEIF 画像</translation>
    </message>
    <message>
        <source>%1
Mixed selection</source>
        <translation>%1
混在した選択</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>レイヤー %1</translation>
    </message>
    <message>
        <source>Collapse panel</source>
        <translation>パネルを折りたたむ</translation>
    </message>
    <message>
        <source>Expand panel</source>
        <translation>パネルを展開</translation>
    </message>
    <message>
        <source>Velmor raster image editor.</source>
        <translation>Velmor ラスター画像エディター。</translation>
    </message>
    <message>
        <source>Image or Photoshop files to open.</source>
        <translation>開く画像または Photoshop ファイル。</translation>
    </message>
    <message>
        <source>Directory for stress test reports (with --stress-test).</source>
        <translation>ストレステストのレポートを保存するディレクトリ (--stress-test と併用)。</translation>
    </message>
    <message>
        <source>Save a PNG of the Velmor window to &lt;path&gt;. With a running instance this forwards the request and exits; otherwise the new instance captures after startup and exits.</source>
        <translation>Velmor ウィンドウの PNG を &lt;path&gt; に保存します。起動中のインスタンスがある場合は要求を転送して終了し、ない場合は新しいインスタンスが起動後にキャプチャして終了します。</translation>
    </message>
    <message>
        <source>Limit --screenshot to the child widget with this Qt object name.</source>
        <translation>--screenshot の対象を、この Qt オブジェクト名の子ウィジェットに限定します。</translation>
    </message>
    <message>
        <source>Limit --screenshot to this region of the captured widget.</source>
        <translation>--screenshot の対象を、キャプチャするウィジェットのこの領域に限定します。</translation>
    </message>
    <message>
        <source>Pass Through</source>
        <translation>通過</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>乗算</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>スクリーン</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>オーバーレイ</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>比較 (暗)</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>比較 (明)</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>覆い焼きカラー</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>焼き込みカラー</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>ハードライト</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>ソフトライト</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差の絶対値</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>焼き込み (リニア)</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>ピンライト</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>輝度</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>除外</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Linear Dodge (Add)</source>
        <translation>覆い焼き (リニア) - 加算</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>減算</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>除算</translation>
    </message>
    <message>
        <source>Marquee</source>
        <translation>長方形選択</translation>
    </message>
    <message>
        <source>Elliptical Marquee</source>
        <translation>楕円形選択</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>なげなわ</translation>
    </message>
    <message>
        <source>Magnetic Lasso</source>
        <translation>マグネット選択</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>自動選択</translation>
    </message>
    <message>
        <source>Quick Select</source>
        <translation>クイック選択</translation>
    </message>
    <message>
        <source>Clone Stamp</source>
        <translation>コピースタンプ</translation>
    </message>
    <message>
        <source>Smudge</source>
        <translation>指先</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>グラデーション</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>ライン</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>長方形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>楕円形</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>塗りつぶし</translation>
    </message>
    <message>
        <source>Eyedropper</source>
        <translation>スポイト</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>手のひら</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>インチ</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>センチメートル</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>ミリメートル</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>ポイント</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>パーセント</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>in</source>
        <translation>in</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>pt</source>
        <translation>pt</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>初期設定</translation>
    </message>
    <message>
        <source>Medium Contrast</source>
        <translation>コントラストを強く (中)</translation>
    </message>
    <message>
        <source>Strong Contrast</source>
        <translation>コントラストを強く (強)</translation>
    </message>
    <message>
        <source>Lift Shadows</source>
        <translation>シャドウを持ち上げる</translation>
    </message>
    <message>
        <source>Recover Highlights</source>
        <translation>ハイライトを復元</translation>
    </message>
    <message>
        <source>Matte</source>
        <translation>マット</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>暖色</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>寒色</translation>
    </message>
    <message>
        <source>Choose a filter to adjust its settings.</source>
        <translation>設定を調整するフィルターを選択してください。</translation>
    </message>
    <message>
        <source>Blurring pixels</source>
        <translation>ピクセルをぼかしています</translation>
    </message>
    <message>
        <source>Sharpening pixels</source>
        <translation>ピクセルをシャープにしています</translation>
    </message>
    <message>
        <source>Detecting edges</source>
        <translation>エッジを検出しています</translation>
    </message>
    <message>
        <source>Distorting pixels</source>
        <translation>ピクセルをゆがめています</translation>
    </message>
    <message>
        <source>Twisting pixels</source>
        <translation>ピクセルをねじっています</translation>
    </message>
    <message>
        <source>Embossing pixels</source>
        <translation>ピクセルをエンボス加工しています</translation>
    </message>
    <message>
        <source>Generating clouds</source>
        <translation>雲模様を生成しています</translation>
    </message>
    <message>
        <source>Pixelating blocks</source>
        <translation>ブロックをピクセレートしています</translation>
    </message>
    <message>
        <source>Rendering halftone</source>
        <translation>ハーフトーンを描画しています</translation>
    </message>
    <message>
        <source>Adding grain</source>
        <translation>粒子を加えています</translation>
    </message>
    <message>
        <source>Applying vignette</source>
        <translation>周辺光量を適用しています</translation>
    </message>
    <message>
        <source>Filtering pixels</source>
        <translation>ピクセルにフィルターを適用しています</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>ソリッド</translation>
    </message>
    <message>
        <source>Gradient Type</source>
        <translation>グラデーションタイプ</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Midpoint</source>
        <translation>中間点</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>滑らかさ</translation>
    </message>
    <message>
        <source>Seed</source>
        <translation>シード</translation>
    </message>
    <message>
        <source>Roughness</source>
        <translation>粗さ</translation>
    </message>
    <message>
        <source>Color Model</source>
        <translation>カラーモデル</translation>
    </message>
    <message>
        <source>Add Transparency</source>
        <translation>透明部分を追加</translation>
    </message>
    <message>
        <source>Restrict Colors</source>
        <translation>カラーを制限</translation>
    </message>
    <message>
        <source>to</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Channel %1 Range</source>
        <translation>チャンネル %1 の範囲</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>逆方向</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>ディザ</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>レイヤーに揃える</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>クラシック</translation>
    </message>
    <message>
        <source>Perceptual</source>
        <translation>知覚的</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>方法</translation>
    </message>
    <message>
        <source>Reflected</source>
        <translation>反射形</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>菱形</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>スタイル</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>比率</translation>
    </message>
    <message>
        <source>Horizontal Offset</source>
        <translation>水平方向のオフセット</translation>
    </message>
    <message>
        <source>Vertical Offset</source>
        <translation>垂直方向のオフセット</translation>
    </message>
    <message>
        <source>Reset Alignment</source>
        <translation>整列をリセット</translation>
    </message>
    <message>
        <source>Manage Gradients...</source>
        <translation>グラデーションを管理...</translation>
    </message>
    <message>
        <source>Decrease %1</source>
        <translation>%1を下げる</translation>
    </message>
    <message>
        <source>Increase %1</source>
        <translation>%1を上げる</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>%1 (missing)</source>
        <translation>%1 (見つかりません)</translation>
    </message>
    <message>
        <source>Bevel &amp; Emboss</source>
        <translation>ベベルとエンボス</translation>
    </message>
    <message>
        <source>Contour</source>
        <translation>輪郭</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>テクスチャ</translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation>境界線</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>シャドウ (内側)</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>光彩 (内側)</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>サテン</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>カラーオーバーレイ</translation>
    </message>
    <message>
        <source>Gradient Overlay</source>
        <translation>グラデーションオーバーレイ</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>光彩 (外側)</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>ドロップシャドウ</translation>
    </message>
    <message>
        <source>Pattern Overlay</source>
        <translation>パターンオーバーレイ</translation>
    </message>
    <message>
        <source>Daylight</source>
        <translation>昼光</translation>
    </message>
    <message>
        <source>Cloudy</source>
        <translation>曇天</translation>
    </message>
    <message>
        <source>Shade</source>
        <translation>日陰</translation>
    </message>
    <message>
        <source>Tungsten</source>
        <translation>白熱灯</translation>
    </message>
    <message>
        <source>Fluorescent</source>
        <translation>蛍光灯</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>フラッシュ</translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>ホワイトバランス</translation>
    </message>
    <message>
        <source>Temperature:</source>
        <translation>色温度:</translation>
    </message>
    <message>
        <source>Tint:</source>
        <translation>色かぶり補正:</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>トーン</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>露光量:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>コントラスト:</translation>
    </message>
    <message>
        <source>Highlights:</source>
        <translation>ハイライト:</translation>
    </message>
    <message>
        <source>Shadows:</source>
        <translation>シャドウ:</translation>
    </message>
    <message>
        <source>Clip to white</source>
        <translation>白でクリップ</translation>
    </message>
    <message>
        <source>Unclipped</source>
        <translation>クリップしない</translation>
    </message>
    <message>
        <source>Blend</source>
        <translation>ブレンド</translation>
    </message>
    <message>
        <source>Rebuild detail</source>
        <translation>ディテールを再構築</translation>
    </message>
    <message>
        <source>Highlight recovery:</source>
        <translation>ハイライトの復元:</translation>
    </message>
    <message>
        <source>Auto brighten</source>
        <translation>自動で明るくする</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>明るさ:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>彩度:</translation>
    </message>
    <message>
        <source>Vibrance:</source>
        <translation>自然な彩度:</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>ディテール</translation>
    </message>
    <message>
        <source>AHD (default)</source>
        <translation>AHD (初期設定)</translation>
    </message>
    <message>
        <source>DHT (good for high ISO)</source>
        <translation>DHT (高感度向け)</translation>
    </message>
    <message>
        <source>Modified AHD</source>
        <translation>改良型 AHD</translation>
    </message>
    <message>
        <source>DCB</source>
        <translation>DCB</translation>
    </message>
    <message>
        <source>PPG</source>
        <translation>PPG</translation>
    </message>
    <message>
        <source>VNG</source>
        <translation>VNG</translation>
    </message>
    <message>
        <source>Bilinear (fastest)</source>
        <translation>バイリニア (最速)</translation>
    </message>
    <message>
        <source>Demosaic:</source>
        <translation>デモザイク:</translation>
    </message>
    <message>
        <source>Denoise:</source>
        <translation>ノイズ除去:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>弱</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>完全</translation>
    </message>
    <message>
        <source>FBDD noise reduction:</source>
        <translation>FBDD ノイズ軽減:</translation>
    </message>
    <message>
        <source>Open at half size (faster)</source>
        <translation>半分のサイズで開く (高速)</translation>
    </message>
    <message>
        <source>Could not read %1</source>
        <translation>%1 を読み込めませんでした</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n brush tip(s).</source>
        <translation>
            <numerusform>%n 個のブラシ先端を読み込みました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n brush(es) could not be imported (no bitmap tip, or unreadable).</source>
        <translation>
            <numerusform>%n 個のブラシを読み込めませんでした (ビットマップの先端がないか、読み取れません)。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n brush(es) use Photoshop features Velmor does not support (texture, dual brush, color dynamics) and will paint differently.</source>
        <translation>
            <numerusform>%n 個のブラシは Velmor が対応していない Photoshop の機能 (テクスチャ、デュアルブラシ、カラー) を使用しているため、描画結果が異なります。</numerusform>
        </translation>
    </message>
    <message>
        <source>Round</source>
        <translation>円</translation>
    </message>
    <message>
        <source>Soft Round</source>
        <translation>ソフト円</translation>
    </message>
    <message>
        <source>Hard Round</source>
        <translation>ハード円</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>鉛筆</translation>
    </message>
    <message>
        <source>Ink</source>
        <translation>インク</translation>
    </message>
    <message>
        <source>Airbrush</source>
        <translation>エアブラシ</translation>
    </message>
    <message>
        <source>Chalk</source>
        <translation>チョーク</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>木炭</translation>
    </message>
    <message>
        <source>Pastel</source>
        <translation>パステル</translation>
    </message>
    <message>
        <source>Bristle</source>
        <translation>剛毛</translation>
    </message>
    <message>
        <source>Sponge</source>
        <translation>スポンジ</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>カンバス</translation>
    </message>
    <message>
        <source>Smoke</source>
        <translation>煙</translation>
    </message>
    <message>
        <source>Spray</source>
        <translation>スプレー</translation>
    </message>
    <message>
        <source>Spatter</source>
        <translation>飛沫</translation>
    </message>
    <message>
        <source>Stipple</source>
        <translation>点描</translation>
    </message>
    <message>
        <source>Ink Splat</source>
        <translation>インクのしみ</translation>
    </message>
    <message>
        <source>Grunge</source>
        <translation>グランジ</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>正方形</translation>
    </message>
    <message>
        <source>Calligraphy</source>
        <translation>カリグラフィ</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>星</translation>
    </message>
    <message>
        <source>Grass</source>
        <translation>草</translation>
    </message>
    <message>
        <source>Dotted Line</source>
        <translation>点線</translation>
    </message>
    <message>
        <source>Dashed Line</source>
        <translation>破線</translation>
    </message>
    <message>
        <source>Stitches</source>
        <translation>ステッチ</translation>
    </message>
    <message>
        <source>Chain</source>
        <translation>チェーン</translation>
    </message>
    <message>
        <source>Rope</source>
        <translation>ロープ</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>矢印</translation>
    </message>
    <message>
        <source>Brick Road</source>
        <translation>レンガの道</translation>
    </message>
    <message>
        <source>Cobblestone</source>
        <translation>石畳</translation>
    </message>
    <message>
        <source>Leaf</source>
        <translation>葉</translation>
    </message>
    <message>
        <source>Snowflake</source>
        <translation>雪の結晶</translation>
    </message>
    <message>
        <source>Rain</source>
        <translation>雨</translation>
    </message>
    <message>
        <source>Bubbles</source>
        <translation>泡</translation>
    </message>
    <message>
        <source>Flower</source>
        <translation>花</translation>
    </message>
    <message>
        <source>Sparkle</source>
        <translation>きらめき</translation>
    </message>
    <message>
        <source>Heart</source>
        <translation>ハート</translation>
    </message>
    <message>
        <source>Confetti</source>
        <translation>紙吹雪</translation>
    </message>
    <message>
        <source>Paw Prints</source>
        <translation>肉球の足跡</translation>
    </message>
    <message>
        <source>Footprints</source>
        <translation>足跡</translation>
    </message>
    <message>
        <source>Crosshatch</source>
        <translation>クロスハッチ</translation>
    </message>
    <message>
        <source>Wexlan Logo</source>
        <translation>Wexlan ロゴ</translation>
    </message>
    <message>
        <source>Velmor Defaults</source>
        <translation>Velmor の初期設定</translation>
    </message>
    <message>
        <source>Textures</source>
        <translation>テクスチャ</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Untitled Style</source>
        <translation>名称未設定のスタイル</translation>
    </message>
    <message>
        <source>The style file &quot;%1&quot; could not be read and was skipped.</source>
        <translation>スタイルファイル「%1」を読み込めなかったため、スキップしました。</translation>
    </message>
    <message>
        <source>The settings of the style &quot;%1&quot; could not be read; it keeps the name in its file.</source>
        <translation>スタイル「%1」の設定を読み込めませんでした。ファイル内の名前はそのまま保持されます。</translation>
    </message>
    <message>
        <source>The style &quot;%1&quot; repeats the id of another style and was skipped.</source>
        <translation>スタイル「%1」は別のスタイルと ID が重複しているため、スキップしました。</translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <translation>%1 のコピー</translation>
    </message>
    <message>
        <source>Linked file %1 was not found</source>
        <translation>リンクファイル %1 が見つかりません</translation>
    </message>
    <message>
        <source>Linked file %1 has changed on disk; use Update Smart Object Content</source>
        <translation>リンクファイル %1 はディスク上で変更されています。「スマートオブジェクトの内容を更新」を使用してください</translation>
    </message>
    <message>
        <source>Velmor preserved group layer effects for PSD round-trip but does not render them yet (groups: %1).</source>
        <translation>Velmor は PSD の往復保存のためにグループのレイヤー効果を保持していますが、まだ描画しません (グループ: %1)。</translation>
    </message>
    <message>
        <source>Velmor preserved unsupported Photoshop Blend If payloads but does not render or edit them (%1 layer(s)).</source>
        <translation>Velmor は未対応の Photoshop のブレンド条件データを保持していますが、描画も編集もしません (%1 個のレイヤー)。</translation>
    </message>
    <message>
        <source>Velmor preserved unsupported Photoshop Blend If data without rendering it (%1 layer payload(s), %2 group-boundary record(s)).</source>
        <translation>Velmor は未対応の Photoshop のブレンド条件データを描画せずに保持しています (レイヤーのデータ %1 個、グループ境界のレコード %2 個)。</translation>
    </message>
    <message>
        <source>Velmor preserved Blend If data on Photoshop group-boundary records but does not render or edit it (%1 group(s)).</source>
        <translation>Velmor は Photoshop のグループ境界レコードのブレンド条件データを保持していますが、描画も編集もしません (%1 個のグループ)。</translation>
    </message>
    <message>
        <source>The source color mode is CMYK; Velmor converted the pixels to RGB/RGBA for editing and will export RGB PSD data from this document.</source>
        <translation>元のカラーモードは CMYK です。Velmor は編集のためにピクセルを RGB/RGBA に変換しており、このドキュメントからは RGB の PSD データを書き出します。</translation>
    </message>
    <message>
        <source>The source color mode is %1; Velmor currently edits through RGB/RGBA workflows.</source>
        <translation>元のカラーモードは %1 です。Velmor は現在 RGB/RGBA のワークフローで編集します。</translation>
    </message>
    <message>
        <source>The document embeds %1 smart object source file(s) (%2 MB); they round-trip byte-for-byte.</source>
        <translation>このドキュメントには %1 個のスマートオブジェクトのソースファイル (%2 MB) が埋め込まれています。これらはバイト単位でそのまま保存されます。</translation>
    </message>
    <message>
        <source>text data</source>
        <translation>テキストデータ</translation>
    </message>
    <message>
        <source>%1: extracted editable PSD text from %2, but Velmor generated a placeholder raster preview because the PSD text pixels were not visible.</source>
        <translation>%1: %2 から編集可能な PSD テキストを取り出しましたが、PSD のテキストピクセルが表示されていなかったため、Velmor は仮のラスタープレビューを生成しました。</translation>
    </message>
    <message>
        <source>%1: extracted editable PSD text from %2 and preserved the original PSD text block; the current pixels use the PSD raster preview until the text is edited.</source>
        <translation>%1: %2 から編集可能な PSD テキストを取り出し、元の PSD テキストブロックを保持しました。テキストを編集するまで、現在のピクセルには PSD のラスタープレビューを使用します。</translation>
    </message>
    <message>
        <source>%1 is a smart object with Smart Filters; Velmor preserves them and shows Photoshop&apos;s preview (rasterize the layer to edit it here).</source>
        <translation>%1 はスマートフィルター付きのスマートオブジェクトです。Velmor はフィルターを保持し、Photoshop のプレビューを表示します (ここで編集するにはレイヤーをラスタライズしてください)。</translation>
    </message>
    <message>
        <source>%1 is a smart object linked to an external file; Velmor preserves it and can update it from disk when the source file is available.</source>
        <translation>%1 は外部ファイルにリンクされたスマートオブジェクトです。Velmor はこれを保持し、ソースファイルがあればディスクから更新できます。</translation>
    </message>
    <message>
        <source>%1 is a smart object with a warp or perspective transform; Velmor preserves it and shows Photoshop&apos;s preview (rasterize the layer to edit it here).</source>
        <translation>%1 はワープまたは遠近法の変形が適用されたスマートオブジェクトです。Velmor はこれを保持し、Photoshop のプレビューを表示します (ここで編集するにはレイヤーをラスタライズしてください)。</translation>
    </message>
    <message>
        <source>%1 is a smart object Velmor can only preserve, not edit (%2).</source>
        <translation>%1 は Velmor が保持のみでき、編集はできないスマートオブジェクトです (%2)。</translation>
    </message>
    <message>
        <source>%1 is a Velmor-native adjustment layer; it round-trips in Velmor PSDs but may appear as an unsupported adjustment in other editors.</source>
        <translation>%1 は Velmor 独自の調整レイヤーです。Velmor の PSD では保持されますが、他のエディターでは未対応の調整として表示されることがあります。</translation>
    </message>
    <message>
        <source>%1 uses an unsupported layer kind and may not export as editable PSD data.</source>
        <translation>%1 は未対応の種類のレイヤーのため、編集可能な PSD データとして書き出せない場合があります。</translation>
    </message>
    <message>
        <source>%1 preserves %2 unknown PSD layer block(s).</source>
        <translation>%1 には不明な PSD レイヤーブロックが %2 個保持されています。</translation>
    </message>
    <message>
        <source>%1 is a group with layer effects. Velmor preserves them for PSD round-trip but does not render group layer effects yet.</source>
        <translation>%1 はレイヤー効果付きのグループです。Velmor は PSD の往復保存のためにそれらを保持していますが、グループのレイヤー効果はまだ描画しません。</translation>
    </message>
    <message>
        <source>%1 contains Photoshop Blend If data for an unsupported color mode or payload shape. Velmor preserves it for PSD round-trip but does not render or edit it.</source>
        <translation>%1 には未対応のカラーモードまたはデータ形式の Photoshop のブレンド条件データが含まれています。Velmor は PSD の往復保存のためにそれを保持しますが、描画も編集もしません。</translation>
    </message>
    <message>
        <source>%1 contains Blend If data on a Photoshop group-boundary record. Velmor preserves that boundary data but does not render or edit it.</source>
        <translation>%1 には Photoshop のグループ境界レコードにブレンド条件データが含まれています。Velmor はその境界データを保持しますが、描画も編集もしません。</translation>
    </message>
    <message>
        <source>%1 uses a pixel format that can render but is not fully editable in this build.</source>
        <translation>%1 は描画はできてもこのビルドでは完全には編集できないピクセル形式を使用しています。</translation>
    </message>
    <message>
        <source>The document preserves %1 unknown PSD image resource(s).</source>
        <translation>このドキュメントには不明な PSD 画像リソースが %1 個保持されています。</translation>
    </message>
    <message>
        <source>PSD Compatibility Report</source>
        <translation>PSD 互換性レポート</translation>
    </message>
    <message>
        <source>document</source>
        <translation>ドキュメント</translation>
    </message>
    <message>
        <source>Compatibility: %1</source>
        <translation>互換性: %1</translation>
    </message>
    <message>
        <source>Velmor preserved the editable data it understands and flagged areas that may differ from Photoshop or other PSD editors.</source>
        <translation>Velmor は理解できる編集可能なデータを保持し、Photoshop や他の PSD エディターと異なる可能性のある箇所に印を付けました。</translation>
    </message>
    <message>
        <source>New Size: %1</source>
        <translation>新しいサイズ: %1</translation>
    </message>
    <message>
        <source>Canvas Size</source>
        <translation>カンバスサイズ</translation>
    </message>
    <message>
        <source>Current Size: %1</source>
        <translation>現在のサイズ: %1</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Relative to current dimension</source>
        <translation>相対</translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation>基準位置</translation>
    </message>
    <message>
        <source>Canvas extension color</source>
        <translation>カンバス拡張カラー</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>その他...</translation>
    </message>
    <message>
        <source>White</source>
        <translation>ホワイト</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>ブラック</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>グレー</translation>
    </message>
    <message>
        <source>Choose canvas extension color</source>
        <translation>カンバス拡張カラーを選択</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Canvas Extension Color</source>
        <translation>カンバス拡張カラー</translation>
    </message>
    <message>
        <source>%1M</source>
        <translation>%1M</translation>
    </message>
    <message>
        <source>%1K</source>
        <translation>%1K</translation>
    </message>
    <message>
        <source>%1 px x %2 px</source>
        <translation>%1 px x %2 px</translation>
    </message>
    <message>
        <source>Image Size</source>
        <translation>画像解像度</translation>
    </message>
    <message>
        <source>Original Size</source>
        <translation>元のサイズ</translation>
    </message>
    <message>
        <source>Fit 640 x 480</source>
        <translation>640 x 480 に合わせる</translation>
    </message>
    <message>
        <source>Fit 1024 x 768</source>
        <translation>1024 x 768 に合わせる</translation>
    </message>
    <message>
        <source>Fit 1920 x 1080</source>
        <translation>1920 x 1080 に合わせる</translation>
    </message>
    <message>
        <source>Constrain proportions</source>
        <translation>縦横比を固定</translation>
    </message>
    <message>
        <source>Pixels/Inch</source>
        <translation>ピクセル/インチ</translation>
    </message>
    <message>
        <source>Pixels/Centimeter</source>
        <translation>ピクセル/センチ</translation>
    </message>
    <message>
        <source>Resample:</source>
        <translation>再サンプル:</translation>
    </message>
    <message>
        <source>Bicubic Sharper (reduction)</source>
        <translation>バイキュービック法 - シャープ (縮小)</translation>
    </message>
    <message>
        <source>Bicubic Smoother (enlargement)</source>
        <translation>バイキュービック法 - 滑らか (拡大)</translation>
    </message>
    <message>
        <source>Nearest Neighbor</source>
        <translation>ニアレストネイバー法</translation>
    </message>
    <message>
        <source>Create a new, larger document with more detail
Open in Generative Upscale...</source>
        <translation>より詳細な、より大きい新規ドキュメントを作成
生成拡大で開く...</translation>
    </message>
    <message>
        <source>Image Size:</source>
        <translation>画像サイズ:</translation>
    </message>
    <message>
        <source>Dimensions:</source>
        <translation>ピクセル数:</translation>
    </message>
    <message>
        <source>Fit To:</source>
        <translation>サイズを合わせる:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>幅:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高さ:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>解像度:</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>新規ドキュメント</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>クリップボード</translation>
    </message>
    <message>
        <source>1024 x 768</source>
        <translation>1024 x 768</translation>
    </message>
    <message>
        <source>A4 300 ppi</source>
        <translation>A4 300 ppi</translation>
    </message>
    <message>
        <source>A3 300 ppi</source>
        <translation>A3 300 ppi</translation>
    </message>
    <message>
        <source>US Letter 300 ppi</source>
        <translation>US レター 300 ppi</translation>
    </message>
    <message>
        <source>1080p</source>
        <translation>1080p</translation>
    </message>
    <message>
        <source>4K</source>
        <translation>4K</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Fixed Ratio</source>
        <translation>縦横比を固定</translation>
    </message>
    <message>
        <source>Fixed Size</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Apply and Close</source>
        <translation>適用して閉じる</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>レベル補正</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>トーンカーブ</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>色相・彩度</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>カラーバランス</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>調整</translation>
    </message>
    <message>
        <source>Velmor</source>
        <translation>Velmor</translation>
    </message>
    <message>
        <source>Made by the Velmor developers.</source>
        <translation>Velmor の開発者が作成しました。</translation>
    </message>
    <message>
        <source>Project home page</source>
        <translation>プロジェクトのホームページ</translation>
    </message>
    <message>
        <source>Update checks are not supported on this platform.</source>
        <translation>このプラットフォームではアップデートの確認に対応していません。</translation>
    </message>
    <message>
        <source>Update check failed: invalid update manifest.</source>
        <translation>アップデートの確認に失敗しました: アップデート情報が無効です。</translation>
    </message>
    <message>
        <source>Update check failed: no manifest entry for this platform.</source>
        <translation>アップデートの確認に失敗しました: このプラットフォーム用の情報がありません。</translation>
    </message>
    <message>
        <source>Update check failed: no manifest entry for %1.</source>
        <translation>アップデートの確認に失敗しました: %1 用の情報がありません。</translation>
    </message>
    <message>
        <source>Update check failed: invalid version data.</source>
        <translation>アップデートの確認に失敗しました: バージョン情報が無効です。</translation>
    </message>
    <message>
        <source>Update check failed: invalid download URL.</source>
        <translation>アップデートの確認に失敗しました: ダウンロード URL が無効です。</translation>
    </message>
    <message>
        <source>Update check failed: HTTP %1.</source>
        <translation>アップデートの確認に失敗しました: HTTP %1。</translation>
    </message>
    <message>
        <source>Update check failed: HTTP %1 (%2).</source>
        <translation>アップデートの確認に失敗しました: HTTP %1 (%2)。</translation>
    </message>
    <message>
        <source>Update check failed: %1.</source>
        <translation>アップデートの確認に失敗しました: %1。</translation>
    </message>
    <message>
        <source>Missing Font</source>
        <translation>フォントがありません</translation>
    </message>
    <message>
        <source>Velmor can&apos;t locate the font &quot;%1&quot;. Editing this PSD raster preview will substitute another font. Continue?</source>
        <translation>フォント「%1」が見つかりません。この PSD のラスタープレビューを編集すると、別のフォントに置き換えられます。続行しますか？</translation>
    </message>
    <message>
        <source>Velmor can&apos;t locate these fonts: %1. Editing this PSD raster preview will substitute other fonts. Continue?</source>
        <translation>次のフォントが見つかりません: %1。この PSD のラスタープレビューを編集すると、別のフォントに置き換えられます。続行しますか？</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>続行</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Arc</source>
        <translation>円弧</translation>
    </message>
    <message>
        <source>Arc Lower</source>
        <translation>下弦</translation>
    </message>
    <message>
        <source>Arc Upper</source>
        <translation>上弦</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>アーチ</translation>
    </message>
    <message>
        <source>Bulge</source>
        <translation>でこぼこ</translation>
    </message>
    <message>
        <source>Shell Lower</source>
        <translation>貝殻 (下向き)</translation>
    </message>
    <message>
        <source>Shell Upper</source>
        <translation>貝殻 (上向き)</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>旗</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>波形</translation>
    </message>
    <message>
        <source>Fish</source>
        <translation>魚形</translation>
    </message>
    <message>
        <source>Rise</source>
        <translation>上昇</translation>
    </message>
    <message>
        <source>Fisheye</source>
        <translation>魚眼レンズ</translation>
    </message>
    <message>
        <source>Inflate</source>
        <translation>膨張</translation>
    </message>
    <message>
        <source>Squeeze</source>
        <translation>絞り込み</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>旋回</translation>
    </message>
    <message>
        <source>Bend:</source>
        <translation>カーブ:</translation>
    </message>
    <message>
        <source>Horizontal Distortion:</source>
        <translation>水平方向のゆがみ:</translation>
    </message>
    <message>
        <source>Vertical Distortion:</source>
        <translation>垂直方向のゆがみ:</translation>
    </message>
    <message>
        <source>Edit Gradient Stops</source>
        <translation>グラデーションの分岐点を編集</translation>
    </message>
    <message>
        <source>Location %</source>
        <translation>位置 %</translation>
    </message>
    <message>
        <source>Alpha %</source>
        <translation>アルファ %</translation>
    </message>
    <message>
        <source>Reset to FG/BG</source>
        <translation>描画色 / 背景色に戻す</translation>
    </message>
    <message>
        <source>Unable to open file: %1</source>
        <translation>ファイルを開けません: %1</translation>
    </message>
    <message>
        <source>Run the profiling stress test and exit (preset: smoke, quick, small, standard, or huge).</source>
        <translation>プロファイル用のストレステストを実行して終了します (プリセット: smoke、quick、small、standard、huge)。</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>線形</translation>
    </message>
    <message>
        <source>Cone</source>
        <translation>円錐</translation>
    </message>
    <message>
        <source>Cone - Inverted</source>
        <translation>円錐 (反転)</translation>
    </message>
    <message>
        <source>Cove - Deep</source>
        <translation>入江 (深)</translation>
    </message>
    <message>
        <source>Cove - Shallow</source>
        <translation>入江 (浅)</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>ガウス</translation>
    </message>
    <message>
        <source>Half Round</source>
        <translation>半円</translation>
    </message>
    <message>
        <source>Ring</source>
        <translation>リング</translation>
    </message>
    <message>
        <source>Ring - Double</source>
        <translation>リング (ダブル)</translation>
    </message>
    <message>
        <source>Rolling Slope - Descending</source>
        <translation>なだらかな斜面 (下降)</translation>
    </message>
    <message>
        <source>Rounded Steps</source>
        <translation>丸い階段</translation>
    </message>
    <message>
        <source>Sawtooth</source>
        <translation>のこぎり波</translation>
    </message>
    <message>
        <source>Foreground to Background</source>
        <translation>描画色から背景色へ</translation>
    </message>
    <message>
        <source>Essentials</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>Foreground to Transparent</source>
        <translation>描画色から透明へ</translation>
    </message>
    <message>
        <source>Black to White</source>
        <translation>黒から白へ</translation>
    </message>
    <message>
        <source>White to Transparent</source>
        <translation>白から透明へ</translation>
    </message>
    <message>
        <source>Neutral Shine</source>
        <translation>ニュートラルな光沢</translation>
    </message>
    <message>
        <source>Teal Shadows, Warm Highlights</source>
        <translation>ティールのシャドウ、暖色のハイライト</translation>
    </message>
    <message>
        <source>Photo Toning</source>
        <translation>写真の色調</translation>
    </message>
    <message>
        <source>Blue Shadows, Gold Highlights</source>
        <translation>青のシャドウ、金色のハイライト</translation>
    </message>
    <message>
        <source>Sepia Wash</source>
        <translation>セピアウォッシュ</translation>
    </message>
    <message>
        <source>Cyanotype</source>
        <translation>サイアノタイプ</translation>
    </message>
    <message>
        <source>Faded Film</source>
        <translation>色あせたフィルム</translation>
    </message>
    <message>
        <source>Golden Hour</source>
        <translation>ゴールデンアワー</translation>
    </message>
    <message>
        <source>Light &amp; Atmosphere</source>
        <translation>光と大気</translation>
    </message>
    <message>
        <source>Sunset Sky</source>
        <translation>夕焼け空</translation>
    </message>
    <message>
        <source>Dawn Mist</source>
        <translation>夜明けの霧</translation>
    </message>
    <message>
        <source>Night Sky</source>
        <translation>夜空</translation>
    </message>
    <message>
        <source>Firelight</source>
        <translation>炎の明かり</translation>
    </message>
    <message>
        <source>Comic Pop</source>
        <translation>コミックポップ</translation>
    </message>
    <message>
        <source>Illustration</source>
        <translation>イラスト</translation>
    </message>
    <message>
        <source>Neon Spectrum</source>
        <translation>ネオンスペクトル</translation>
    </message>
    <message>
        <source>Metal Shine</source>
        <translation>メタルの光沢</translation>
    </message>
    <message>
        <source>Cel Shade</source>
        <translation>セルシェード</translation>
    </message>
    <message>
        <source>Jewel Tone</source>
        <translation>ジュエルトーン</translation>
    </message>
    <message>
        <source>Checkerboard</source>
        <translation>チェッカーボード</translation>
    </message>
    <message>
        <source>Diagonal Stripes</source>
        <translation>斜めストライプ</translation>
    </message>
    <message>
        <source>Polka Dots</source>
        <translation>水玉</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>グリッド</translation>
    </message>
    <message>
        <source>Fine Grain</source>
        <translation>細かい粒子</translation>
    </message>
    <message>
        <source>Canvas Weave</source>
        <translation>カンバス織り</translation>
    </message>
    <message>
        <source>Wood Grain</source>
        <translation>木目</translation>
    </message>
    <message>
        <source>Brushed Metal</source>
        <translation>ヘアラインメタル</translation>
    </message>
    <message>
        <source>Bumps</source>
        <translation>でこぼこ</translation>
    </message>
    <message>
        <source>Bricks</source>
        <translation>レンガ</translation>
    </message>
    <message>
        <source>Scales</source>
        <translation>うろこ</translation>
    </message>
    <message>
        <source>Basketweave</source>
        <translation>バスケット織り</translation>
    </message>
    <message>
        <source>Fine Wood Grain</source>
        <translation>細かい木目</translation>
    </message>
    <message>
        <source>Dark Walnut</source>
        <translation>ダークウォールナット</translation>
    </message>
    <message>
        <source>Oak Veneer</source>
        <translation>オーク突板</translation>
    </message>
    <message>
        <source>Weathered Wood</source>
        <translation>風化した木材</translation>
    </message>
    <message>
        <source>Old Planks</source>
        <translation>古い板材</translation>
    </message>
    <message>
        <source>Medieval Wood</source>
        <translation>中世の木材</translation>
    </message>
    <message>
        <source>Tree Bark</source>
        <translation>樹皮</translation>
    </message>
    <message>
        <source>Weathered Marble</source>
        <translation>風化した大理石</translation>
    </message>
    <message>
        <source>Slate Slabs</source>
        <translation>スレート板</translation>
    </message>
    <message>
        <source>Granite Blocks</source>
        <translation>御影石ブロック</translation>
    </message>
    <message>
        <source>Rock Face</source>
        <translation>岩肌</translation>
    </message>
    <message>
        <source>Coarse Rust</source>
        <translation>粗いさび</translation>
    </message>
    <message>
        <source>Steel Plate</source>
        <translation>鋼板</translation>
    </message>
    <message>
        <source>Brown Leather</source>
        <translation>茶色の革</translation>
    </message>
    <message>
        <source>Denim Weave</source>
        <translation>デニム織り</translation>
    </message>
    <message>
        <source>Burlap</source>
        <translation>麻布</translation>
    </message>
    <message>
        <source>Rippled Sand</source>
        <translation>風紋の砂</translation>
    </message>
    <message>
        <source>Snow</source>
        <translation>雪</translation>
    </message>
    <message>
        <source>Cracked Earth</source>
        <translation>ひび割れた大地</translation>
    </message>
    <message>
        <source>Mossy Forest Floor</source>
        <translation>苔むした林床</translation>
    </message>
    <message>
        <source>Adventure</source>
        <translation>アドベンチャー</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Hack the Gibson</source>
        <translation>ハック・ザ・ギブソン</translation>
    </message>
    <message>
        <source>A Galaxy Far Away</source>
        <translation>遠い銀河</translation>
    </message>
    <message>
        <source>Neon Nights</source>
        <translation>ネオンナイト</translation>
    </message>
    <message>
        <source>Arcade Cabinet</source>
        <translation>アーケード筐体</translation>
    </message>
    <message>
        <source>Chrome Bumper</source>
        <translation>クロームバンパー</translation>
    </message>
    <message>
        <source>Liquid Gold</source>
        <translation>リキッドゴールド</translation>
    </message>
    <message>
        <source>Ice Cold</source>
        <translation>アイスコールド</translation>
    </message>
    <message>
        <source>Molten Core</source>
        <translation>溶岩コア</translation>
    </message>
    <message>
        <source>Toxic Ooze</source>
        <translation>毒々しいスライム</translation>
    </message>
    <message>
        <source>Midnight Horror</source>
        <translation>真夜中のホラー</translation>
    </message>
    <message>
        <source>Wanted Poster</source>
        <translation>手配書</translation>
    </message>
    <message>
        <source>Comic Pow</source>
        <translation>コミック・パウ</translation>
    </message>
    <message>
        <source>Bubble Pop</source>
        <translation>バブルポップ</translation>
    </message>
    <message>
        <source>Saturday Cartoon</source>
        <translation>土曜の朝のアニメ</translation>
    </message>
    <message>
        <source>Space Cadet</source>
        <translation>宇宙訓練生</translation>
    </message>
    <message>
        <source>Royal Decree</source>
        <translation>王の勅令</translation>
    </message>
    <message>
        <source>Stamped Steel</source>
        <translation>刻印スチール</translation>
    </message>
    <message>
        <source>Honey Drip</source>
        <translation>したたるはちみつ</translation>
    </message>
    <message>
        <source>Blueprint</source>
        <translation>青写真</translation>
    </message>
    <message>
        <source>Soft Shadow</source>
        <translation>ソフトシャドウ</translation>
    </message>
    <message>
        <source>Basics</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>Sticker Outline</source>
        <translation>ステッカーの縁取り</translation>
    </message>
    <message>
        <source>Simple Emboss</source>
        <translation>シンプルエンボス</translation>
    </message>
    <message>
        <source>Warm Glow</source>
        <translation>暖かな光彩</translation>
    </message>
    <message>
        <source>Neon Edge</source>
        <translation>ネオンエッジ</translation>
    </message>
    <message>
        <source>Letterpress</source>
        <translation>活版印刷</translation>
    </message>
    <message>
        <source>Carved Oak</source>
        <translation>オークの彫刻</translation>
    </message>
    <message>
        <source>Materials</source>
        <translation>素材</translation>
    </message>
    <message>
        <source>Walnut Gloss</source>
        <translation>ウォールナットの光沢</translation>
    </message>
    <message>
        <source>Weathered Sign</source>
        <translation>風化した看板</translation>
    </message>
    <message>
        <source>Driftwood</source>
        <translation>流木</translation>
    </message>
    <message>
        <source>Timber Grain</source>
        <translation>材木の木目</translation>
    </message>
    <message>
        <source>Marble Monument</source>
        <translation>大理石の記念碑</translation>
    </message>
    <message>
        <source>Slate Etched</source>
        <translation>スレートのエッチング</translation>
    </message>
    <message>
        <source>Granite Bold</source>
        <translation>御影石ボールド</translation>
    </message>
    <message>
        <source>Rust Bucket</source>
        <translation>さびたバケツ</translation>
    </message>
    <message>
        <source>Riveted Steel</source>
        <translation>リベット留めスチール</translation>
    </message>
    <message>
        <source>Leather Stamp</source>
        <translation>革の型押し</translation>
    </message>
    <message>
        <source>Frost Drift</source>
        <translation>霜の吹きだまり</translation>
    </message>
    <message>
        <source>Cracked Desert</source>
        <translation>ひび割れた砂漠</translation>
    </message>
    <message>
        <source>Box Blur</source>
        <translation>ぼかし (ボックス)</translation>
    </message>
    <message>
        <source>Gaussian Blur</source>
        <translation>ぼかし (ガウス)</translation>
    </message>
    <message>
        <source>Motion Blur</source>
        <translation>ぼかし (移動)</translation>
    </message>
    <message>
        <source>Radial Blur</source>
        <translation>ぼかし (放射状)</translation>
    </message>
    <message>
        <source>Pinch/Bloat</source>
        <translation>つまむ・膨張</translation>
    </message>
    <message>
        <source>Twirl</source>
        <translation>渦巻き</translation>
    </message>
    <message>
        <source>Center Y</source>
        <comment>filter parameter</comment>
        <translation>中心 Y</translation>
    </message>
    <message>
        <source>Center X</source>
        <comment>filter parameter</comment>
        <translation>中心 X</translation>
    </message>
    <message>
        <source>Radius</source>
        <comment>filter parameter</comment>
        <translation>半径</translation>
    </message>
    <message>
        <source>Amount</source>
        <comment>filter parameter</comment>
        <translation>量</translation>
    </message>
    <message>
        <source>Brightness</source>
        <comment>filter parameter</comment>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>Contrast</source>
        <comment>filter parameter</comment>
        <translation>コントラスト</translation>
    </message>
    <message>
        <source>Glow</source>
        <comment>filter parameter</comment>
        <translation>光彩</translation>
    </message>
    <message>
        <source>Intensity</source>
        <comment>filter parameter</comment>
        <translation>強度</translation>
    </message>
    <message>
        <source>Fade</source>
        <comment>filter parameter</comment>
        <translation>フェード</translation>
    </message>
    <message>
        <source>Threshold</source>
        <comment>filter parameter</comment>
        <translation>しきい値</translation>
    </message>
    <message>
        <source>Levels</source>
        <comment>filter parameter</comment>
        <translation>階調数</translation>
    </message>
    <message>
        <source>Angle</source>
        <comment>filter parameter</comment>
        <translation>角度</translation>
    </message>
    <message>
        <source>Distance</source>
        <comment>filter parameter</comment>
        <translation>距離</translation>
    </message>
    <message>
        <source>Samples</source>
        <comment>filter parameter</comment>
        <translation>サンプル数</translation>
    </message>
    <message>
        <source>Strength</source>
        <comment>filter parameter</comment>
        <translation>強さ</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>filter parameter</comment>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Edge Width</source>
        <comment>filter parameter</comment>
        <translation>エッジの幅</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <comment>filter parameter</comment>
        <translation>滑らかさ</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <comment>filter parameter</comment>
        <translation>振幅</translation>
    </message>
    <message>
        <source>Wavelength</source>
        <comment>filter parameter</comment>
        <translation>波長</translation>
    </message>
    <message>
        <source>Phase</source>
        <comment>filter parameter</comment>
        <translation>位相</translation>
    </message>
    <message>
        <source>Scale</source>
        <comment>filter parameter</comment>
        <translation>スケール</translation>
    </message>
    <message>
        <source>Detail</source>
        <comment>filter parameter</comment>
        <translation>ディテール</translation>
    </message>
    <message>
        <source>Seed</source>
        <comment>filter parameter</comment>
        <translation>シード</translation>
    </message>
    <message>
        <source>Block Size</source>
        <comment>filter parameter</comment>
        <translation>ブロックサイズ</translation>
    </message>
    <message>
        <source>Cell Size</source>
        <comment>filter parameter</comment>
        <translation>セルの大きさ</translation>
    </message>
    <message>
        <source>Blur</source>
        <comment>filter parameter</comment>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Focus Half-Width</source>
        <comment>filter parameter</comment>
        <translation>焦点範囲の半幅</translation>
    </message>
    <message>
        <source>Transition Width</source>
        <comment>filter parameter</comment>
        <translation>境界の幅</translation>
    </message>
    <message>
        <source>Soft Glow</source>
        <translation>ソフトグロー</translation>
    </message>
    <message>
        <source>Punchy Color</source>
        <translation>鮮やかなカラー</translation>
    </message>
    <message>
        <source>Noir</source>
        <translation>ノワール</translation>
    </message>
    <message>
        <source>Cinematic Matte</source>
        <translation>シネマティックマット</translation>
    </message>
    <message>
        <source>Vintage Fade</source>
        <translation>ビンテージフェード</translation>
    </message>
    <message>
        <source>High Pass</source>
        <translation>ハイパス</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>明るさの中間値</translation>
    </message>
    <message>
        <source>Dust &amp; Scratches</source>
        <translation>ダスト＆スクラッチ</translation>
    </message>
    <message>
        <source>Surface Blur</source>
        <translation>ぼかし (表面)</translation>
    </message>
    <message>
        <source>Clouds</source>
        <translation>雲模様 1</translation>
    </message>
    <message>
        <source>Color Halftone</source>
        <translation>カラーハーフトーン</translation>
    </message>
    <message>
        <source>Analog Grain</source>
        <translation>アナログ粒子</translation>
    </message>
    <message>
        <source>Pixel Mosaic</source>
        <translation>ピクセルモザイク</translation>
    </message>
    <message>
        <source>Lens Vignette</source>
        <translation>レンズ周辺光量</translation>
    </message>
    <message>
        <source>Edge Detect</source>
        <translation>エッジ検出</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>エンボス</translation>
    </message>
    <message>
        <source>Glowing Edges</source>
        <translation>エッジの光彩</translation>
    </message>
    <message>
        <source>Unsharp Mask</source>
        <translation>アンシャープマスク</translation>
    </message>
    <message>
        <source>Tilt-Shift Blur</source>
        <translation>ぼかし (チルトシフト)</translation>
    </message>
    <message>
        <source>Auto Contrast</source>
        <translation>自動コントラスト</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>明るさ・コントラスト</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>グレースケール</translation>
    </message>
    <message>
        <source>Desaturate</source>
        <translation>彩度を下げる</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>階調の反転</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>ポスタリゼーション</translation>
    </message>
    <message>
        <source>Vintage Sepia</source>
        <translation>ビンテージセピア</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>2 階調化</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Lightness</source>
        <translation>明度</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>色彩の統一</translation>
    </message>
    <message>
        <source>Cyan / Red</source>
        <translation>シアン / レッド</translation>
    </message>
    <message>
        <source>Magenta / Green</source>
        <translation>マゼンタ / グリーン</translation>
    </message>
    <message>
        <source>Yellow / Blue</source>
        <translation>イエロー / ブルー</translation>
    </message>
    <message>
        <source>Load Curves Preset</source>
        <translation>トーンカーブプリセットの読み込み</translation>
    </message>
    <message>
        <source>Photoshop Curves Preset (*.acv)</source>
        <translation>Photoshop トーンカーブプリセット (*.acv)</translation>
    </message>
    <message>
        <source>The Curves preset could not be loaded. The file may be damaged or unsupported.</source>
        <translation>トーンカーブプリセットを読み込めませんでした。ファイルが破損しているか、対応していない形式の可能性があります。</translation>
    </message>
    <message>
        <source>Save Curves Preset</source>
        <translation>トーンカーブプリセットの保存</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 は既に存在します。置き換えますか？</translation>
    </message>
    <message>
        <source>The Curves preset could not be saved.</source>
        <translation>トーンカーブプリセットを保存できませんでした。</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>ターゲット</translation>
    </message>
    <message>
        <source>Click and drag on the image to adjust the selected channel</source>
        <translation>画像上をクリックしてドラッグすると、選択したチャンネルを調整します</translation>
    </message>
    <message>
        <source>Set the black point from the image</source>
        <translation>画像からブラック点を設定します</translation>
    </message>
    <message>
        <source>Neutralize a gray point from the image</source>
        <translation>画像からグレー点を設定して色かぶりを除去します</translation>
    </message>
    <message>
        <source>Set the white point from the image</source>
        <translation>画像からホワイト点を設定します</translation>
    </message>
    <message>
        <source>Shadows</source>
        <translation>シャドウ</translation>
    </message>
    <message>
        <source>Show pixels clipped to black</source>
        <translation>黒にクリップされたピクセルを表示します</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>ハイライト</translation>
    </message>
    <message>
        <source>Show pixels clipped to white</source>
        <translation>白にクリップされたピクセルを表示します</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>両方</translation>
    </message>
    <message>
        <source>Show shadow and highlight clipping together</source>
        <translation>シャドウとハイライトのクリッピングを同時に表示します</translation>
    </message>
    <message>
        <source>Curves presets</source>
        <translation>トーンカーブプリセット</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Current custom curve</source>
        <translation>現在のカスタムカーブ</translation>
    </message>
    <message>
        <source>Load...</source>
        <translation>読み込み...</translation>
    </message>
    <message>
        <source>Load a Photoshop Curves preset</source>
        <translation>Photoshop のトーンカーブプリセットを読み込みます</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>保存...</translation>
    </message>
    <message>
        <source>Save the current curves as a Photoshop preset</source>
        <translation>現在のトーンカーブを Photoshop のプリセットとして保存します</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>補正前</translation>
    </message>
    <message>
        <source>Hold to compare with the unadjusted image</source>
        <translation>押している間、補正前の画像と比較します</translation>
    </message>
    <message>
        <source>Curves graph</source>
        <translation>トーンカーブのグラフ</translation>
    </message>
    <message>
        <source>Click to add a point. Drag points or use the arrow keys to adjust them.</source>
        <translation>クリックするとポイントを追加します。ポイントはドラッグするか矢印キーで調整します。</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>レッド</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>グリーン</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>ブルー</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>入力:</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>出力:</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動補正</translation>
    </message>
    <message>
        <source>Set the active channel from its histogram</source>
        <translation>アクティブなチャンネルをヒストグラムから設定します</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Reset all channels</source>
        <translation>すべてのチャンネルをリセットします</translation>
    </message>
    <message>
        <source>Preset:</source>
        <translation>プリセット:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>チャンネル:</translation>
    </message>
    <message>
        <source>Input Levels:</source>
        <translation>入力レベル:</translation>
    </message>
    <message>
        <source>Output Levels:</source>
        <translation>出力レベル:</translation>
    </message>
    <message>
        <source>Smart Filter Blending Options</source>
        <translation>スマートフィルターの描画オプション</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>描画モード:</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>不透明度:</translation>
    </message>
    <message>
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>お気に入り</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>オリジナル</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>Preview failed: %1</source>
        <translation>プレビューに失敗しました: %1</translation>
    </message>
    <message>
        <source>Rendering preview...</source>
        <translation>プレビューを描画中...</translation>
    </message>
    <message>
        <source>Look name:</source>
        <translation>ルック名:</translation>
    </message>
    <message>
        <source>Enter a name for the Look.</source>
        <translation>ルックの名前を入力してください。</translation>
    </message>
    <message>
        <source>This Look cannot be saved.</source>
        <translation>このルックは保存できません。</translation>
    </message>
    <message>
        <source>The selected Look no longer exists.</source>
        <translation>選択したルックはもう存在しません。</translation>
    </message>
    <message>
        <source>Could not %1 the Look. Check that the Looks folder is writable.</source>
        <translation>ルックの%1ができませんでした。ルックフォルダーに書き込めるか確認してください。</translation>
    </message>
    <message>
        <source>Unsupported Look</source>
        <translation>サポートされていないルック</translation>
    </message>
    <message>
        <source>Save Look</source>
        <translation>ルックを保存</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Rename Look</source>
        <translation>ルックの名前を変更</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message>
        <source>rename</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>Delete Look</source>
        <translation>ルックを削除</translation>
    </message>
    <message>
        <source>Delete Look &quot;%1&quot;?</source>
        <translation>ルック「%1」を削除しますか？</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Apply this saved Look</source>
        <translation>この保存済みのルックを適用します</translation>
    </message>
    <message>
        <source>This Look uses filters or settings that this version of Velmor cannot apply.</source>
        <translation>このルックには、このバージョンの Velmor では適用できないフィルターまたは設定が含まれています。</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>フィルター</translation>
    </message>
    <message>
        <source>Search filters</source>
        <translation>フィルターを検索</translation>
    </message>
    <message>
        <source>No filters match this view.</source>
        <translation>この表示に一致するフィルターはありません。</translation>
    </message>
    <message>
        <source>Live Canvas Preview</source>
        <translation>カンバスでプレビュー</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>全体</translation>
    </message>
    <message>
        <source>Fit the image in the preview</source>
        <translation>画像全体をプレビューに表示します</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Zoom to 100% (1 image pixel = 1 screen pixel)</source>
        <translation>100% 表示にします (画像の 1 ピクセル = 画面の 1 ピクセル)</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>ズームアウト</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>ズームイン</translation>
    </message>
    <message>
        <source>Saved Looks</source>
        <translation>保存済みのルック</translation>
    </message>
    <message>
        <source>Save Look...</source>
        <translation>ルックを保存...</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>名前を変更...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Favorite filter</source>
        <translation>お気に入りのフィルター</translation>
    </message>
    <message>
        <source>Add or remove this filter from Favorites</source>
        <translation>このフィルターをお気に入りに追加または削除します</translation>
    </message>
    <message>
        <source>Applied Effects</source>
        <translation>適用した効果</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Duplicate the selected effect</source>
        <translation>選択した効果を複製します</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Remove the selected effect</source>
        <translation>選択した効果を削除します</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Visual Filters &amp; Looks</source>
        <translation>ビジュアルフィルターとルック</translation>
    </message>
    <message>
        <source>Drag to pan. The mouse wheel zooms.</source>
        <translation>ドラッグでスクロール、マウスホイールでズームします。</translation>
    </message>
    <message>
        <source>Drag the center or radius handle to position the filter. Drag elsewhere to pan; the mouse wheel zooms.</source>
        <translation>中心または半径のハンドルをドラッグしてフィルターの位置を決めます。それ以外の場所をドラッグするとスクロールし、マウスホイールでズームします。</translation>
    </message>
    <message>
        <source>As Shot</source>
        <translation>撮影時の設定</translation>
    </message>
    <message>
        <source>Reading raw file...</source>
        <translation>Raw ファイルを読み込み中...</translation>
    </message>
    <message>
        <source>ISO %1</source>
        <translation>ISO %1</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>1/%1 s</source>
        <translation>1/%1 秒</translation>
    </message>
    <message>
        <source>f/%1</source>
        <translation>f/%1</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>%1 x %2 (%3 MP)</source>
        <translation>%1 x %2 (%3 MP)</translation>
    </message>
    <message>
        <source>Developing preview...</source>
        <translation>プレビューを現像中...</translation>
    </message>
    <message>
        <source>Developing half size...</source>
        <translation>半分のサイズで現像中...</translation>
    </message>
    <message>
        <source>Developing full resolution...</source>
        <translation>フル解像度で現像中...</translation>
    </message>
    <message>
        <source>Develop Raw - %1</source>
        <translation>Raw 現像 - %1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Gradient Manager</source>
        <translation>グラデーションマネージャー</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>New from Current</source>
        <translation>現在のグラデーションから新規</translation>
    </message>
    <message>
        <source>Import .grd...</source>
        <translation>.grd を読み込み...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>書き出し...</translation>
    </message>
    <message>
        <source>Restore Default Gradients</source>
        <translation>初期設定のグラデーションを復元</translation>
    </message>
    <message>
        <source>Use Gradient</source>
        <translation>グラデーションを使用</translation>
    </message>
    <message>
        <source>New Gradient</source>
        <translation>新規グラデーション</translation>
    </message>
    <message>
        <source>Import Photoshop Gradients</source>
        <translation>Photoshop グラデーションを読み込み</translation>
    </message>
    <message>
        <source>Photoshop Gradients (*.grd)</source>
        <translation>Photoshop グラデーション (*.grd)</translation>
    </message>
    <message>
        <source>Import Gradients</source>
        <translation>グラデーションを読み込み</translation>
    </message>
    <message>
        <source>Imported gradients with warnings.</source>
        <translation>グラデーションを読み込みましたが、警告があります。</translation>
    </message>
    <message>
        <source>Export Photoshop Gradients</source>
        <translation>Photoshop グラデーションを書き出し</translation>
    </message>
    <message>
        <source>Export Gradients</source>
        <translation>グラデーションを書き出し</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>「%1」は既に存在します。置き換えますか？</translation>
    </message>
    <message>
        <source>Patterns</source>
        <translation>パターン</translation>
    </message>
    <message>
        <source>Drag to pan. Mouse wheel zooms. Double-click resets the view.</source>
        <translation>ドラッグでスクロール、マウスホイールでズームします。ダブルクリックで表示をリセットします。</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>No folder</source>
        <translation>フォルダーなし</translation>
    </message>
    <message>
        <source>Folder for the selected pattern(s); leave empty to remove them from folders</source>
        <translation>選択したパターンのフォルダーです。空にするとフォルダーから外します</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>フォルダー:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>読み込み…</translation>
    </message>
    <message>
        <source>Import Photoshop .pat pattern files or images</source>
        <translation>Photoshop の .pat パターンファイルまたは画像を読み込みます</translation>
    </message>
    <message>
        <source>Open as Image</source>
        <translation>画像として開く</translation>
    </message>
    <message>
        <source>Open the selected pattern&apos;s texture as a new image</source>
        <translation>選択したパターンのテクスチャを新規画像として開きます</translation>
    </message>
    <message>
        <source>Delete the selected patterns or folders (Del)</source>
        <translation>選択したパターンまたはフォルダーを削除します (Del)</translation>
    </message>
    <message>
        <source>Restore Default Patterns</source>
        <translation>初期設定のパターンを復元</translation>
    </message>
    <message>
        <source>Bring back deleted built-in patterns and reset changed defaults</source>
        <translation>削除した組み込みのパターンを元に戻し、変更した初期設定をリセットします</translation>
    </message>
    <message>
        <source>Use Pattern</source>
        <translation>パターンを使用</translation>
    </message>
    <message>
        <source>%1 (%2×%3)</source>
        <translation>%1 (%2×%3)</translation>
    </message>
    <message>
        <source>%1 × %2 px</source>
        <translation>%1 × %2 px</translation>
    </message>
    <message numerus="yes">
        <source>%n pattern(s) selected</source>
        <translation>
            <numerusform>%n 個のパターンを選択中</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not update the selected pattern. Check that the pattern library folder is writable.</source>
        <translation>選択したパターンを更新できませんでした。パターンライブラリのフォルダーに書き込めるか確認してください。</translation>
    </message>
    <message>
        <source>Delete pattern &quot;%1&quot;?</source>
        <translation>パターン「%1」を削除しますか？</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n pattern(s)?</source>
        <translation>
            <numerusform>%n 個のパターンを削除しますか？</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete Patterns</source>
        <translation>パターンを削除</translation>
    </message>
    <message numerus="yes">
        <source>Could not delete %n pattern(s). Check that the pattern library folder is writable.</source>
        <translation>
            <numerusform>%n 個のパターンを削除できませんでした。パターンライブラリのフォルダーに書き込めるか確認してください。</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not load the selected pattern&apos;s texture.</source>
        <translation>選択したパターンのテクスチャを読み込めませんでした。</translation>
    </message>
    <message>
        <source>%1 (*.pat %2);;%3 (*.pat);;%4 (%2);;%5</source>
        <translation>%1 (*.pat %2);;%3 (*.pat);;%4 (%2);;%5</translation>
    </message>
    <message>
        <source>Patterns and Images</source>
        <translation>パターンと画像</translation>
    </message>
    <message>
        <source>Photoshop Patterns</source>
        <translation>Photoshop パターン</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Import Patterns</source>
        <translation>パターンを読み込み</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n pattern(s).</source>
        <translation>
            <numerusform>%n 個のパターンを読み込みました。</numerusform>
        </translation>
    </message>
    <message>
        <source>No patterns could be imported.</source>
        <translation>パターンを読み込めませんでした。</translation>
    </message>
    <message>
        <source>Restored %n default pattern(s).</source>
        <translation>%n 個の初期設定のパターンを復元しました。</translation>
    </message>
    <message>
        <source>Reset %n default pattern(s) to factory settings.</source>
        <translation>%n 個の初期設定のパターンを工場出荷時の設定に戻しました。</translation>
    </message>
    <message>
        <source>Some default patterns could not be restored. Check that the pattern library folder is writable.</source>
        <translation>一部の初期設定のパターンを復元できませんでした。パターンライブラリのフォルダーに書き込めるか確認してください。</translation>
    </message>
    <message>
        <source>All default patterns are already present with factory settings.</source>
        <translation>初期設定のパターンはすべて工場出荷時の設定ですでに揃っています。</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>「%1」を開けませんでした。</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;.</source>
        <translation>「%1」を読み込めませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too large to import safely.</source>
        <translation>「%1」は大きすぎるため、安全に読み込めません。</translation>
    </message>
    <message>
        <source>Could not import styles from &quot;%1&quot;. The file is not a supported Photoshop ASL file or is damaged.</source>
        <translation>「%1」からスタイルを読み込めませんでした。対応している Photoshop の ASL ファイルではないか、ファイルが破損しています。</translation>
    </message>
    <message>
        <source>Imported Styles</source>
        <translation>読み込んだスタイル</translation>
    </message>
    <message>
        <source>Style %1</source>
        <translation>スタイル %1</translation>
    </message>
    <message>
        <source>Style &quot;%1&quot; used an id already assigned to a different style; it was imported with a new id.</source>
        <translation>スタイル「%1」の ID は別のスタイルに割り当て済みだったため、新しい ID で読み込みました。</translation>
    </message>
    <message>
        <source>Could not save style &quot;%1&quot;.</source>
        <translation>スタイル「%1」を保存できませんでした。</translation>
    </message>
    <message>
        <source>No styles could be imported from &quot;%1&quot;.</source>
        <translation>「%1」からスタイルを読み込めませんでした。</translation>
    </message>
    <message>
        <source>There are no styles to export.</source>
        <translation>書き出すスタイルがありません。</translation>
    </message>
    <message>
        <source>Could not write &quot;%1&quot;.</source>
        <translation>「%1」を書き込めませんでした。</translation>
    </message>
    <message>
        <source>Blending Options</source>
        <translation>レイヤー効果</translation>
    </message>
    <message>
        <source>No effects</source>
        <translation>効果なし</translation>
    </message>
    <message>
        <source>Styles</source>
        <translation>スタイル</translation>
    </message>
    <message>
        <source>Folder for the selected style(s); leave empty to remove them from folders</source>
        <translation>選択したスタイルのフォルダーです。空にするとフォルダーから外します</translation>
    </message>
    <message>
        <source>Contains:</source>
        <translation>内容:</translation>
    </message>
    <message>
        <source>Import .asl…</source>
        <translation>.asl を読み込み…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>書き出し…</translation>
    </message>
    <message>
        <source>Export the selected styles or folders to a .asl file</source>
        <translation>選択したスタイルまたはフォルダーを .asl ファイルに書き出します</translation>
    </message>
    <message>
        <source>Delete the selected styles or folders (Del)</source>
        <translation>選択したスタイルまたはフォルダーを削除します (Del)</translation>
    </message>
    <message>
        <source>Restore Default Styles</source>
        <translation>初期設定のスタイルを復元</translation>
    </message>
    <message>
        <source>Bring back deleted built-in styles and reset changed defaults</source>
        <translation>削除した組み込みのスタイルを元に戻し、変更した初期設定をリセットします</translation>
    </message>
    <message>
        <source>Use Style</source>
        <translation>スタイルを使用</translation>
    </message>
    <message numerus="yes">
        <source>%n style(s) selected</source>
        <translation>
            <numerusform>%n 個のスタイルを選択中</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not update the selected style. Check that the style library folder is writable.</source>
        <translation>選択したスタイルを更新できませんでした。スタイルライブラリのフォルダーに書き込めるか確認してください。</translation>
    </message>
    <message>
        <source>Delete style &quot;%1&quot;?</source>
        <translation>スタイル「%1」を削除しますか？</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n style(s)?</source>
        <translation>
            <numerusform>%n 個のスタイルを削除しますか？</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete Styles</source>
        <translation>スタイルを削除</translation>
    </message>
    <message numerus="yes">
        <source>Could not delete %n style(s). Check that the style library folder is writable.</source>
        <translation>
            <numerusform>%n 個のスタイルを削除できませんでした。スタイルライブラリのフォルダーに書き込めるか確認してください。</numerusform>
        </translation>
    </message>
    <message>
        <source>Import Photoshop Styles</source>
        <translation>Photoshop スタイルを読み込み</translation>
    </message>
    <message>
        <source>Photoshop Styles (*.asl)</source>
        <translation>Photoshop スタイル (*.asl)</translation>
    </message>
    <message>
        <source>Import Styles</source>
        <translation>スタイルを読み込み</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n style(s).</source>
        <translation>
            <numerusform>%n 個のスタイルを読み込みました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Restored %n default style(s).</source>
        <translation>%n 個の初期設定のスタイルを復元しました。</translation>
    </message>
    <message>
        <source>Reset %n default style(s) to factory settings.</source>
        <translation>%n 個の初期設定のスタイルを工場出荷時の設定に戻しました。</translation>
    </message>
    <message>
        <source>Some default styles could not be restored. Check that the style library folder is writable.</source>
        <translation>一部の初期設定のスタイルを復元できませんでした。スタイルライブラリのフォルダーに書き込めるか確認してください。</translation>
    </message>
    <message>
        <source>All default styles are already present with factory settings.</source>
        <translation>初期設定のスタイルはすべて工場出荷時の設定ですでに揃っています。</translation>
    </message>
    <message>
        <source>Update checks are not set up in this build.</source>
        <translation>このビルドではアップデートの確認が設定されていません。</translation>
    </message>
    <message>
        <source>Warp Text</source>
        <translation>ワープテキスト</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>スタイル:</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平方向</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直方向</translation>
    </message>
    <message>
        <source>%1: the custom Satin contour is kept and saved with the style, but Velmor draws the satin with the Linear contour.</source>
        <translation>%1: サテンのカスタム輪郭はスタイルと一緒に保持・保存されますが、Velmor はサテンを線形の輪郭で描画します。</translation>
    </message>
    <message>
        <source>Computing preview...</source>
        <translation>プレビューを計算中...</translation>
    </message>
    <message>
        <source>%1 uses %2, which is drawn as Normal</source>
        <translation>%1 は%2を使用しています。通常として描画されます</translation>
    </message>
    <message>
        <source>%1 uses the unknown blend mode &apos;%2&apos;, which is drawn as Normal</source>
        <translation>%1 は不明な描画モード &apos;%2&apos; を使用しています。通常として描画されます</translation>
    </message>
    <message>
        <source>%1 has a vector mask, which is kept but not drawn</source>
        <translation>%1 にはベクトルマスクがあります。保持されますが描画されません</translation>
    </message>
    <message>
        <source>%1 has a mask density or feather, which is kept but not drawn</source>
        <translation>%1 にはマスクの濃度またはぼかしがあります。保持されますが描画されません</translation>
    </message>
    <message>
        <source>%1 is an artboard; its background colour and its clipping are kept but not drawn</source>
        <translation>%1 はアートボードです。背景色とクリッピングは保持されますが描画されません</translation>
    </message>
    <message>
        <source>%1 changes single colour ranges (Reds, Yellows and the others), which are kept but not drawn: only its master hue, saturation and lightness are applied</source>
        <translation>%1 は個別の色の範囲 (レッド系、イエロー系など) を変更しています。これらは保持されますが描画されません。マスターの色相、彩度、明度のみが適用されます</translation>
    </message>
    <message>
        <source>%1 is a group with layer effects, which are kept but not drawn</source>
        <translation>%1 はレイヤー効果のあるフォルダーです。効果は保持されますが描画されません</translation>
    </message>
    <message>
        <source>%1 has a shape stroke, which is kept but drawn only as the pixels it was saved with, beneath the layers clipped to it</source>
        <translation>%1 にはシェイプの境界線があります。保持されますが、保存時のピクセルとしてのみ、クリップされたレイヤーの下に描画されます</translation>
    </message>
    <message>
        <source>%1: its %2 adjustment, a kind this program does not apply, is kept and saved back unchanged; the layers beneath it show without it</source>
        <translation>%1: このプログラムが適用しない種類の%2の調整は、変更せずに保持して書き戻されます。下のレイヤーはこの調整なしで表示されます</translation>
    </message>
    <message>
        <source>%1: its %2 fill is kept and saved back unchanged; the layer shows the pixels it was saved with</source>
        <translation>%1: %2の塗りつぶしは変更せずに保持して書き戻されます。レイヤーは保存時のピクセルを表示します</translation>
    </message>
    <message>
        <source>%1 blends with %2 in RGB, after its CMYK colours are converted; the program that saved it blends the inks, so the colours where it blends may differ</source>
        <translation>%1 は CMYK カラーの変換後に RGB で%2により合成されます。保存したプログラムはインキを合成するため、合成される部分の色が異なる場合があります</translation>
    </message>
    <message>
        <source>%1 has %2 filled with a gradient, which is drawn in one colour</source>
        <translation>%1 にはグラデーションで塗られた%2があります。1 色で描画されます</translation>
    </message>
    <message>
        <source>%1 has %2 shaped by a contour, which is drawn with the straight Linear contour</source>
        <translation>%1 には輪郭で形作られた%2があります。直線の線形の輪郭で描画されます</translation>
    </message>
    <message>
        <source>%1 has %2 filled with a noise gradient, whose random colours are this program&apos;s own, not those of the program that saved it</source>
        <translation>%1 にはノイズグラデーションで塗られた%2があります。そのランダムな色はこのプログラム独自のもので、保存したプログラムの色ではありません</translation>
    </message>
    <message>
        <source>Layer &apos;%1&apos; has a smart-object block that could not be read; its stored preview is shown and the block is saved back unchanged.</source>
        <translation>レイヤー「%1」のスマートオブジェクトのブロックを読み込めませんでした。保存されたプレビューを表示し、ブロックは変更せずに書き戻します。</translation>
    </message>
    <message>
        <source>%1 linked-file record(s) of the document&apos;s &apos;%2&apos; block could not be read; smart objects using them show their stored previews, and the records are saved back unchanged.</source>
        <translation>ドキュメントの &apos;%2&apos; ブロックにあるリンクファイルのレコード %1 個を読み込めませんでした。それを使うスマートオブジェクトは保存されたプレビューを表示し、レコードは変更せずに書き戻します。</translation>
    </message>
    <message>
        <source>The document&apos;s linked-file block &apos;%1&apos; could not be read; it was kept unchanged and its smart objects show their stored previews.</source>
        <translation>ドキュメントのリンクファイルのブロック &apos;%1&apos; を読み込めませんでした。変更せずに保持し、そのスマートオブジェクトは保存されたプレビューを表示します。</translation>
    </message>
    <message>
        <source>The document&apos;s smart-filter block &apos;%1&apos; could not be read; it was kept unchanged and its smart filters show their stored results.</source>
        <translation>ドキュメントのスマートフィルターのブロック &apos;%1&apos; を読み込めませんでした。変更せずに保持し、そのスマートフィルターは保存された結果を表示します。</translation>
    </message>
    <message>
        <source>Imported %1 smart object layer(s); click a layer&apos;s smart-object badge to edit its embedded contents.</source>
        <translation>%1 個のスマートオブジェクトレイヤーを読み込みました。レイヤーのスマートオブジェクトのバッジをクリックすると、埋め込まれた内容を編集できます。</translation>
    </message>
    <message>
        <source>%1 smart object layer(s) use warp, perspective, smart filters, or unsupported data; Photoshop&apos;s preview is shown (rasterize the layer to edit it in Velmor).</source>
        <translation>%1 個のスマートオブジェクトレイヤーがワープ、遠近法、スマートフィルター、または対応していないデータを使用しています。Photoshop のプレビューを表示します (Velmor で編集するにはレイヤーをラスタライズしてください)。</translation>
    </message>
    <message>
        <source>%1 smart object layer(s) reference external files; the embedded preview is shown.</source>
        <translation>%1 個のスマートオブジェクトレイヤーが外部ファイルを参照しています。埋め込まれたプレビューを表示します。</translation>
    </message>
    <message>
        <source>%1 smart object layer(s) reference missing source data and were imported as regular layers.</source>
        <translation>%1 個のスマートオブジェクトレイヤーが見つからないソースデータを参照しているため、通常のレイヤーとして読み込みました。</translation>
    </message>
    <message>
        <source>Layer &apos;%1&apos; adjusts the black ink on its own; its levels or curves for the other inks now apply to red, green and blue, and the black ink&apos;s were left out.</source>
        <translation>レイヤー「%1」はブラックのインキを個別に調整しています。ほかのインキのレベル補正またはトーンカーブはレッド、グリーン、ブルーに適用され、ブラックのインキのものは省かれました。</translation>
    </message>
    <message>
        <source>Layer &apos;%1&apos; uses a channel compression this program cannot decode; its pixels were left empty.</source>
        <translation>レイヤー「%1」はこのプログラムが展開できないチャンネルの圧縮を使用しています。ピクセルは空のままです。</translation>
    </message>
    <message>
        <source>The layer effects block &quot;%1&quot; of layer &quot;%2&quot; could not be read; it is kept unchanged.</source>
        <translation>レイヤー「%2」のレイヤー効果のブロック &quot;%1&quot; を読み込めませんでした。変更せずに保持します。</translation>
    </message>
    <message>
        <source>Ignored %1 damaged image resource(s); the other resources were kept.</source>
        <translation>破損した画像リソース %1 個を無視しました。ほかのリソースは保持しました。</translation>
    </message>
    <message>
        <source>The document&apos;s pattern block &apos;%1&apos; could not be read (%2); it was kept unchanged.</source>
        <translation>ドキュメントのパターンのブロック &apos;%1&apos; を読み込めませんでした (%2)。変更せずに保持しました。</translation>
    </message>
    <message>
        <source>Converted CMYK colors to RGB using the document&apos;s embedded color profile.</source>
        <translation>ドキュメントに埋め込まれたカラープロファイルを使って CMYK カラーを RGB に変換しました。</translation>
    </message>
    <message>
        <source>Converted CMYK colors to RGB using the document&apos;s embedded color profile &apos;%1&apos;.</source>
        <translation>ドキュメントに埋め込まれたカラープロファイル &apos;%1&apos; を使って CMYK カラーを RGB に変換しました。</translation>
    </message>
    <message>
        <source>The document&apos;s embedded CMYK color profile could not be used; colors were converted with a basic CMYK-to-RGB formula.</source>
        <translation>ドキュメントに埋め込まれた CMYK カラープロファイルを使用できませんでした。基本的な CMYK から RGB への計算式で色を変換しました。</translation>
    </message>
    <message>
        <source>The document&apos;s stored composite image could not be read; the layers were opened.</source>
        <translation>ドキュメントに保存された合成画像を読み込めませんでした。レイヤーを開きました。</translation>
    </message>
    <message>
        <source>Imported the first frame only (%1 frames in the file); animation import is not supported yet</source>
        <translation>最初のフレームのみを読み込みました (ファイル内のフレーム数: %1)。アニメーションの読み込みにはまだ対応していません</translation>
    </message>
    <message>
        <source>Unsupported blend modes were replaced with Normal on: %1</source>
        <translation>対応していない描画モードを通常に置き換えました: %1</translation>
    </message>
    <message>
        <source>Skipped %1 tilemap layers (not supported)</source>
        <translation>%1 個のタイルマップレイヤーをスキップしました (非対応)</translation>
    </message>
    <message>
        <source>The TGA alpha channel was uniformly zero and was treated as opaque</source>
        <translation>TGA のアルファチャンネルがすべて 0 だったため、不透明として扱いました</translation>
    </message>
    <message>
        <source>Extra-halfbrite (EHB) palette expanded to 64 colors</source>
        <translation>Extra-halfbrite (EHB) のパレットを 64 色に展開しました</translation>
    </message>
    <message>
        <source>Skipped %1 PNG-compressed icon entries (no PNG decoder)</source>
        <translation>PNG 圧縮のアイコンのエントリ %1 個をスキップしました (PNG デコーダーなし)</translation>
    </message>
    <message>
        <source>Skipped %1 damaged icon entries</source>
        <translation>破損したアイコンのエントリ %1 個をスキップしました</translation>
    </message>
    <message>
        <source>Each icon size imported as its own layer; only the largest is visible</source>
        <translation>アイコンのサイズごとに別のレイヤーとして読み込みました。最大のもののみ表示されます</translation>
    </message>
    <message>
        <source>a drop shadow</source>
        <translation>ドロップシャドウ</translation>
    </message>
    <message>
        <source>an inner shadow</source>
        <translation>シャドウ (内側)</translation>
    </message>
    <message>
        <source>an outer glow</source>
        <translation>光彩 (外側)</translation>
    </message>
    <message>
        <source>an inner glow</source>
        <translation>光彩 (内側)</translation>
    </message>
    <message>
        <source>a gradient overlay</source>
        <translation>グラデーションオーバーレイ</translation>
    </message>
    <message>
        <source>a stroke</source>
        <translation>境界線</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>ディザ合成</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>カラー比較 (暗)</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>カラー比較 (明)</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>ハードミックス</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>ビビッドライト</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>リニアライト</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>露光量</translation>
    </message>
    <message>
        <source>Vibrance</source>
        <translation>自然な彩度</translation>
    </message>
    <message>
        <source>Black &amp; White</source>
        <translation>白黒</translation>
    </message>
    <message>
        <source>Photo Filter</source>
        <translation>レンズフィルター</translation>
    </message>
    <message>
        <source>Channel Mixer</source>
        <translation>チャンネルミキサー</translation>
    </message>
    <message>
        <source>Color Lookup</source>
        <translation>カラールックアップ</translation>
    </message>
    <message>
        <source>Gradient Map</source>
        <translation>グラデーションマップ</translation>
    </message>
    <message>
        <source>Selective Color</source>
        <translation>特定色域の選択</translation>
    </message>
    <message>
        <source>Solid Color</source>
        <translation>べた塗り</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>パターン</translation>
    </message>
    <message>
        <source>%1 contains Photoshop Satin contour settings that Velmor cannot render or edit (a custom curve or anti-aliasing). Velmor preserves them until layer styles are edited, then uses the non-anti-aliased Linear contour.</source>
        <translation>%1 には Velmor が描画も編集もできない Photoshop のサテンの輪郭設定 (カスタムカーブまたはアンチエイリアス) が含まれています。Velmor はレイヤースタイルが編集されるまでそれを保持し、その後はアンチエイリアスなしの線形の輪郭を使用します。</translation>
    </message>
    <message>
        <source>Animated image: imported the first frame only (%1 frames in the file)</source>
        <translation>アニメーション画像: 最初のフレームのみを読み込みました (ファイル内のフレーム数: %1)</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Val</source>
        <translation>明度</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Choose which palette the swatches below show</source>
        <translation>下のスウォッチに表示するパレットを選択します</translation>
    </message>
    <message>
        <source>Pick Screen Color</source>
        <translation>画面のカラーを取得</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>カスタムカラー</translation>
    </message>
    <message>
        <source>Set Custom Color</source>
        <translation>カスタムカラーに設定</translation>
    </message>
    <message>
        <source>Set the selected custom color box to the current color (click a box to select it)</source>
        <translation>選択したカスタムカラーの枠を現在のカラーに設定します (枠をクリックして選択)</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>正方形</translation>
    </message>
    <message>
        <source>Wheel</source>
        <translation>ホイール</translation>
    </message>
    <message>
        <source>Sliders</source>
        <translation>スライダー</translation>
    </message>
    <message>
        <source>Current color: drag it to a custom color slot, or drop a color here</source>
        <translation>現在のカラー: カスタムカラーの枠にドラッグするか、ここにカラーをドロップします</translation>
    </message>
    <message>
        <source>Hue:</source>
        <translation>色相:</translation>
    </message>
    <message>
        <source>Red:</source>
        <translation>R:</translation>
    </message>
    <message>
        <source>Sat:</source>
        <translation>彩度:</translation>
    </message>
    <message>
        <source>Green:</source>
        <translation>G:</translation>
    </message>
    <message>
        <source>Val:</source>
        <translation>明度:</translation>
    </message>
    <message>
        <source>Blue:</source>
        <translation>B:</translation>
    </message>
    <message>
        <source>HTML:</source>
        <translation>HTML:</translation>
    </message>
</context>
<context>
    <name>ScannerImport</name>
    <message>
        <source>macOS scanner import requires the Cocoa platform.</source>
        <translation>macOS でスキャナーから読み込むには Cocoa プラットフォームが必要です。</translation>
    </message>
    <message>
        <source>Unknown scanner error</source>
        <translation>不明なスキャナーエラー</translation>
    </message>
    <message>
        <source>The scan could not be completed (%1)</source>
        <translation>スキャンを完了できませんでした (%1)</translation>
    </message>
    <message>
        <source>The scanner did not return an image file.</source>
        <translation>スキャナーから画像ファイルが返されませんでした。</translation>
    </message>
</context>
<context>
    <name>SmartFilterDialogs</name>
    <message>
        <source>Radius</source>
        <translation>半径</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <source>High Pass</source>
        <translation>ハイパス</translation>
    </message>
    <message>
        <source>Add High Pass Smart Filter</source>
        <translation>ハイパスのスマートフィルターを追加</translation>
    </message>
    <message>
        <source>Added High Pass as a Smart Filter</source>
        <translation>ハイパスをスマートフィルターとして追加しました</translation>
    </message>
    <message>
        <source>Added another High Pass Smart Filter</source>
        <translation>ハイパスのスマートフィルターをもう 1 つ追加しました</translation>
    </message>
    <message>
        <source>Edit High Pass Smart Filter</source>
        <translation>ハイパスのスマートフィルターを編集</translation>
    </message>
    <message>
        <source>Updated High Pass Smart Filter</source>
        <translation>ハイパスのスマートフィルターを更新しました</translation>
    </message>
    <message>
        <source>Cancelled High Pass</source>
        <translation>ハイパスをキャンセルしました</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>明るさの中間値</translation>
    </message>
    <message>
        <source>Add Median Smart Filter</source>
        <translation>明るさの中間値のスマートフィルターを追加</translation>
    </message>
    <message>
        <source>Added Median as a Smart Filter</source>
        <translation>明るさの中間値をスマートフィルターとして追加しました</translation>
    </message>
    <message>
        <source>Added another Median Smart Filter</source>
        <translation>明るさの中間値のスマートフィルターをもう 1 つ追加しました</translation>
    </message>
    <message>
        <source>Edit Median Smart Filter</source>
        <translation>明るさの中間値のスマートフィルターを編集</translation>
    </message>
    <message>
        <source>Updated Median Smart Filter</source>
        <translation>明るさの中間値のスマートフィルターを更新しました</translation>
    </message>
    <message>
        <source>Cancelled Median</source>
        <translation>明るさの中間値をキャンセルしました</translation>
    </message>
    <message>
        <source>Dust &amp; Scratches</source>
        <translation>ダスト＆スクラッチ</translation>
    </message>
    <message>
        <source>Add Dust &amp; Scratches Smart Filter</source>
        <translation>ダスト＆スクラッチのスマートフィルターを追加</translation>
    </message>
    <message>
        <source>Added Dust &amp; Scratches as a Smart Filter</source>
        <translation>ダスト＆スクラッチをスマートフィルターとして追加しました</translation>
    </message>
    <message>
        <source>Added another Dust &amp; Scratches Smart Filter</source>
        <translation>ダスト＆スクラッチのスマートフィルターをもう 1 つ追加しました</translation>
    </message>
    <message>
        <source>Edit Dust &amp; Scratches Smart Filter</source>
        <translation>ダスト＆スクラッチのスマートフィルターを編集</translation>
    </message>
    <message>
        <source>Updated Dust &amp; Scratches Smart Filter</source>
        <translation>ダスト＆スクラッチのスマートフィルターを更新しました</translation>
    </message>
    <message>
        <source>Cancelled Dust &amp; Scratches</source>
        <translation>ダスト＆スクラッチをキャンセルしました</translation>
    </message>
    <message>
        <source>Surface Blur</source>
        <translation>ぼかし (表面)</translation>
    </message>
    <message>
        <source>Add Surface Blur Smart Filter</source>
        <translation>ぼかし (表面) のスマートフィルターを追加</translation>
    </message>
    <message>
        <source>Added Surface Blur as a Smart Filter</source>
        <translation>ぼかし (表面) をスマートフィルターとして追加しました</translation>
    </message>
    <message>
        <source>Added another Surface Blur Smart Filter</source>
        <translation>ぼかし (表面) のスマートフィルターをもう 1 つ追加しました</translation>
    </message>
    <message>
        <source>Edit Surface Blur Smart Filter</source>
        <translation>ぼかし (表面) のスマートフィルターを編集</translation>
    </message>
    <message>
        <source>Updated Surface Blur Smart Filter</source>
        <translation>ぼかし (表面) のスマートフィルターを更新しました</translation>
    </message>
    <message>
        <source>Cancelled Surface Blur</source>
        <translation>ぼかし (表面) をキャンセルしました</translation>
    </message>
    <message>
        <source>Gaussian Blur</source>
        <translation>ぼかし (ガウス)</translation>
    </message>
    <message>
        <source>Add Gaussian Blur Smart Filter</source>
        <translation>ぼかし (ガウス) のスマートフィルターを追加</translation>
    </message>
    <message>
        <source>Added Gaussian Blur as a Smart Filter</source>
        <translation>ぼかし (ガウス) をスマートフィルターとして追加しました</translation>
    </message>
    <message>
        <source>Added another Gaussian Blur Smart Filter</source>
        <translation>ぼかし (ガウス) のスマートフィルターをもう 1 つ追加しました</translation>
    </message>
    <message>
        <source>Edit Gaussian Blur Smart Filter</source>
        <translation>ぼかし (ガウス) のスマートフィルターを編集</translation>
    </message>
    <message>
        <source>Updated Gaussian Blur Smart Filter</source>
        <translation>ぼかし (ガウス) のスマートフィルターを更新しました</translation>
    </message>
    <message>
        <source>Cancelled Gaussian Blur</source>
        <translation>ぼかし (ガウス) をキャンセルしました</translation>
    </message>
    <message>
        <source>This Smart Filter descriptor cannot be edited safely</source>
        <translation>このスマートフィルターの記述子は安全に編集できません</translation>
    </message>
    <message>
        <source>This Smart Filter can only be preserved, not edited</source>
        <translation>このスマートフィルターは保持のみ可能で、編集はできません</translation>
    </message>
    <message>
        <source>Layer pixels are locked.</source>
        <translation>レイヤーのピクセルはロックされています。</translation>
    </message>
    <message>
        <source>Editable Smart Filters currently support documents up to 64 megapixels</source>
        <translation>編集可能なスマートフィルターは現在 64 メガピクセルまでのドキュメントに対応しています</translation>
    </message>
    <message>
        <source>This Smart Object can only preserve its imported filters</source>
        <translation>このスマートオブジェクトは読み込んだフィルターの保持のみ可能です</translation>
    </message>
    <message>
        <source>Could not render this Smart Object</source>
        <translation>このスマートオブジェクトを描画できませんでした</translation>
    </message>
    <message>
        <source>Cancelled Smart Filter blending options</source>
        <translation>スマートフィルターの描画オプションをキャンセルしました</translation>
    </message>
    <message>
        <source>Smart Filter blending options unchanged</source>
        <translation>スマートフィルターの描画オプションは変更されていません</translation>
    </message>
    <message>
        <source>Edit Smart Filter Blending Options</source>
        <translation>スマートフィルターの描画オプションを編集</translation>
    </message>
    <message>
        <source>Updated Smart Filter blending options</source>
        <translation>スマートフィルターの描画オプションを更新しました</translation>
    </message>
    <message>
        <source>Smart Filter preview failed: %1</source>
        <translation>スマートフィルターのプレビューに失敗しました: %1</translation>
    </message>
</context>
<context>
    <name>SmartObjectCommands</name>
    <message>
        <source>Could not rebuild the Smart Filter preview and cache</source>
        <translation>スマートフィルターのプレビューとキャッシュを再構築できませんでした</translation>
    </message>
    <message>
        <source>Linked file %1 was not found. Use Relink to File... to point it at a new location</source>
        <translation>リンクファイル %1 が見つかりません。「ファイルに再リンク...」で新しい場所を指定してください</translation>
    </message>
    <message>
        <source>Select a smart object layer first</source>
        <translation>まずスマートオブジェクトレイヤーを選択してください</translation>
    </message>
    <message>
        <source>This smart object has no embedded contents to export</source>
        <translation>このスマートオブジェクトには書き出せる埋め込みの内容がありません</translation>
    </message>
    <message>
        <source>Select a linked smart object layer first</source>
        <translation>まずリンクされたスマートオブジェクトレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Could not read %1</source>
        <translation>%1 を読み込めませんでした</translation>
    </message>
    <message>
        <source>Could not decode %1</source>
        <translation>%1 をデコードできませんでした</translation>
    </message>
    <message>
        <source>Update Smart Object Content</source>
        <translation>スマートオブジェクトの内容を更新</translation>
    </message>
    <message>
        <source>Updated smart object content from %1</source>
        <translation>%1 からスマートオブジェクトの内容を更新しました</translation>
    </message>
    <message>
        <source>Relink to File</source>
        <translation>ファイルに再リンク</translation>
    </message>
    <message>
        <source>Relink failed</source>
        <translation>再リンクに失敗しました</translation>
    </message>
    <message>
        <source>Relink Smart Object</source>
        <translation>スマートオブジェクトを再リンク</translation>
    </message>
    <message>
        <source>Relinked smart object to %1</source>
        <translation>スマートオブジェクトを %1 に再リンクしました</translation>
    </message>
    <message>
        <source>Embed Linked Smart Object</source>
        <translation>リンクされたスマートオブジェクトを埋め込む</translation>
    </message>
    <message>
        <source>Embedded linked smart object %1</source>
        <translation>リンクされたスマートオブジェクト %1 を埋め込みました</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>書き出しに失敗しました</translation>
    </message>
    <message>
        <source>Could not write %1</source>
        <translation>%1 を書き込めませんでした</translation>
    </message>
    <message>
        <source>Exported smart object contents to %1</source>
        <translation>スマートオブジェクトの内容を %1 に書き出しました</translation>
    </message>
    <message>
        <source>Place Embedded</source>
        <translation>埋め込みを配置</translation>
    </message>
    <message>
        <source>Place failed</source>
        <translation>配置に失敗しました</translation>
    </message>
    <message>
        <source>Placed %1 as a smart object</source>
        <translation>%1 をスマートオブジェクトとして配置しました</translation>
    </message>
    <message>
        <source>Replace Smart Object Contents</source>
        <translation>スマートオブジェクトの内容を置き換え</translation>
    </message>
    <message>
        <source>Replace failed</source>
        <translation>置き換えに失敗しました</translation>
    </message>
    <message>
        <source>%1 is not a file type Velmor can embed and edit</source>
        <translation>%1 は Velmor で埋め込んで編集できるファイル形式ではありません</translation>
    </message>
    <message>
        <source>Replaced smart object contents with %1</source>
        <translation>スマートオブジェクトの内容を %1 に置き換えました</translation>
    </message>
    <message>
        <source>Select layers to convert to a smart object</source>
        <translation>スマートオブジェクトに変換するレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Smart Objects with Smart Filters cannot be wrapped in another Smart Object yet</source>
        <translation>スマートフィルター付きのスマートオブジェクトは、まだ別のスマートオブジェクトに含めることができません</translation>
    </message>
    <message>
        <source>The selected layers have no pixels to convert</source>
        <translation>選択したレイヤーには変換できるピクセルがありません</translation>
    </message>
    <message>
        <source>Convert failed</source>
        <translation>変換に失敗しました</translation>
    </message>
    <message>
        <source>Convert to Smart Object</source>
        <translation>スマートオブジェクトに変換</translation>
    </message>
    <message>
        <source>Converted to a smart object; click its badge to edit its contents</source>
        <translation>スマートオブジェクトに変換しました。内容を編集するにはバッジをクリックしてください</translation>
    </message>
    <message>
        <source>This smart object&apos;s contents are not embedded in the document</source>
        <translation>このスマートオブジェクトの内容はドキュメントに埋め込まれていません</translation>
    </message>
    <message>
        <source>This smart object can only be preserved, not edited</source>
        <translation>このスマートオブジェクトは保持のみ可能で、編集はできません</translation>
    </message>
    <message>
        <source>Smart Filter cache data could not be duplicated safely</source>
        <translation>スマートフィルターのキャッシュデータを安全に複製できませんでした</translation>
    </message>
    <message>
        <source>New Smart Object via Copy</source>
        <translation>コピーで新規スマートオブジェクト</translation>
    </message>
    <message>
        <source>Created an independent smart object copy</source>
        <translation>独立したスマートオブジェクトのコピーを作成しました</translation>
    </message>
</context>
<context>
    <name>gradient interpolation</name>
    <message>
        <source>Linear</source>
        <translation>リニア</translation>
    </message>
</context>
<context>
    <name>gradient style</name>
    <message>
        <source>Linear</source>
        <translation>線形</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>円形</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>円錐形</translation>
    </message>
</context>
<context>
    <name>velmor::ui::BrushDynamicsButton</name>
    <message>
        <source>Dynamics</source>
        <translation>ダイナミクス</translation>
    </message>
    <message>
        <source>Shape dynamics, scattering, and opacity jitter for the Round brush (this session only; resets on the next launch)</source>
        <translation>円ブラシのシェイプ、散布、不透明度のジッター (このセッションのみ。次回の起動時にリセットされます)</translation>
    </message>
    <message>
        <source>Shape dynamics, scattering, and opacity jitter for the active brush tip</source>
        <translation>アクティブなブラシ先端のシェイプ、散布、不透明度のジッター</translation>
    </message>
</context>
<context>
    <name>velmor::ui::BrushDynamicsPanel</name>
    <message>
        <source>Spacing steps to fade over</source>
        <translation>フェードする間隔のステップ数</translation>
    </message>
    <message>
        <source>Use Global Pen Setting</source>
        <translation>グローバルなペン設定を使用</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>フェード</translation>
    </message>
    <message>
        <source>Pen Pressure</source>
        <translation>筆圧</translation>
    </message>
    <message>
        <source>Pen Tilt</source>
        <translation>ペンの傾き</translation>
    </message>
    <message>
        <source>Stylus Wheel</source>
        <translation>スタイラスホイール</translation>
    </message>
    <message>
        <source>Pen Rotation</source>
        <translation>ペンの回転</translation>
    </message>
    <message>
        <source>Tip Shape</source>
        <translation>先端のシェイプ</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>角度:</translation>
    </message>
    <message>
        <source>Roundness:</source>
        <translation>真円率:</translation>
    </message>
    <message>
        <source>Shape Dynamics</source>
        <translation>シェイプ</translation>
    </message>
    <message>
        <source>Size Jitter:</source>
        <translation>サイズのジッター:</translation>
    </message>
    <message>
        <source>Minimum Diameter:</source>
        <translation>最小の直径:</translation>
    </message>
    <message>
        <source>Size Control:</source>
        <translation>サイズのコントロール:</translation>
    </message>
    <message>
        <source>Angle Jitter:</source>
        <translation>角度のジッター:</translation>
    </message>
    <message>
        <source>Initial Direction</source>
        <translation>初期の方向</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Angle Control:</source>
        <translation>角度のコントロール:</translation>
    </message>
    <message>
        <source>Roundness Jitter:</source>
        <translation>真円率のジッター:</translation>
    </message>
    <message>
        <source>Minimum Roundness:</source>
        <translation>最小の真円率:</translation>
    </message>
    <message>
        <source>Roundness Control:</source>
        <translation>真円率のコントロール:</translation>
    </message>
    <message>
        <source>Flip X Jitter</source>
        <translation>X 軸の反転のジッター</translation>
    </message>
    <message>
        <source>Flip Y Jitter</source>
        <translation>Y 軸の反転のジッター</translation>
    </message>
    <message>
        <source>Scattering</source>
        <translation>散布</translation>
    </message>
    <message>
        <source>Scatter:</source>
        <translation>散布:</translation>
    </message>
    <message>
        <source>Scatter Control:</source>
        <translation>散布のコントロール:</translation>
    </message>
    <message>
        <source>Both Axes</source>
        <translation>両軸</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation>数:</translation>
    </message>
    <message>
        <source>Count Jitter:</source>
        <translation>数のジッター:</translation>
    </message>
    <message>
        <source>Count Control:</source>
        <translation>数のコントロール:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Opacity Jitter:</source>
        <translation>不透明度のジッター:</translation>
    </message>
    <message>
        <source>Minimum Opacity:</source>
        <translation>最小の不透明度:</translation>
    </message>
    <message>
        <source>Opacity Control:</source>
        <translation>不透明度のコントロール:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Reset the tip shape and all dynamics to defaults</source>
        <translation>先端のシェイプとすべてのダイナミクスを初期設定に戻します</translation>
    </message>
</context>
<context>
    <name>velmor::ui::BrushTipLibrary</name>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>「%1」を開けませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than 1 GiB and is not a brush file that can be imported.</source>
        <translation>「%1」は 1 GiB を超えているため、読み込めるブラシファイルではありません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read: there is not enough memory.</source>
        <translation>「%1」を読み込めませんでした。メモリが不足しています。</translation>
    </message>
    <message>
        <source>Brush %1</source>
        <translation>ブラシ %1</translation>
    </message>
    <message>
        <source>Could not save brush &quot;%1&quot;.</source>
        <translation>ブラシ「%1」を保存できませんでした。</translation>
    </message>
    <message>
        <source>No brush tips could be imported from &quot;%1&quot;.</source>
        <translation>「%1」からブラシ先端を読み込めませんでした。</translation>
    </message>
    <message>
        <source>The brush tip image &quot;%1&quot; could not be read and was skipped.</source>
        <translation>ブラシ先端の画像「%1」を読み込めなかったため、スキップしました。</translation>
    </message>
    <message>
        <source>The settings of the brush tip &quot;%1&quot; could not be read; it keeps its defaults.</source>
        <translation>ブラシ先端「%1」の設定を読み込めなかったため、初期設定のままになります。</translation>
    </message>
    <message>
        <source>Could not import brushes from &quot;%1&quot;.</source>
        <translation>「%1」からブラシを読み込めませんでした。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::BrushTipManager</name>
    <message>
        <source>%1 (%2×%3)</source>
        <translation>%1 (%2×%3)</translation>
    </message>
    <message>
        <source> • dynamics</source>
        <translation> • ダイナミクス</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 × %2 px</source>
        <translation>%1 × %2 px</translation>
    </message>
    <message numerus="yes">
        <source>%n brush tip(s) selected</source>
        <translation>
            <numerusform>%n 個のブラシ先端を選択中</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete brush tip &quot;%1&quot;?</source>
        <translation>ブラシ先端「%1」を削除しますか？</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n brush tip(s)?</source>
        <translation>
            <numerusform>%n 個のブラシ先端を削除しますか？</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete Brush Tips</source>
        <translation>ブラシ先端を削除</translation>
    </message>
    <message>
        <source>Brush Dynamics: %1</source>
        <translation>ブラシのダイナミクス: %1</translation>
    </message>
    <message>
        <source>Import Photoshop Brushes</source>
        <translation>Photoshop ブラシを読み込み</translation>
    </message>
    <message>
        <source>Photoshop Brushes (*.abr)</source>
        <translation>Photoshop ブラシ (*.abr)</translation>
    </message>
    <message>
        <source>Import Brushes</source>
        <translation>ブラシを読み込み</translation>
    </message>
    <message>
        <source>Define Brush Tip</source>
        <translation>ブラシ先端を定義</translation>
    </message>
    <message>
        <source>There is no image content to define a brush from.</source>
        <translation>ブラシを定義できる画像の内容がありません。</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>Brush %1</source>
        <translation>ブラシ %1</translation>
    </message>
    <message>
        <source>The selection is empty or too large to use as a brush tip.</source>
        <translation>選択範囲が空であるか、ブラシ先端として使用するには大きすぎます。</translation>
    </message>
    <message>
        <source>Restore Default Brushes</source>
        <translation>初期設定のブラシを復元</translation>
    </message>
    <message>
        <source>All default brush tips are already present with factory settings.</source>
        <translation>初期設定のブラシ先端はすべて工場出荷時の設定ですでに揃っています。</translation>
    </message>
    <message>
        <source>All default brush tips are present; your changes to them were kept.</source>
        <translation>初期設定のブラシ先端はすべて揃っています。加えた変更はそのまま残しました。</translation>
    </message>
    <message numerus="yes">
        <source>You changed %n default brush tip(s): %1. Reset them to their factory settings as well?</source>
        <translation>
            <numerusform>%n 個の初期設定のブラシ先端を変更しています: %1。これらも工場出荷時の設定に戻しますか?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %n default brush tip(s).</source>
        <translation>
            <numerusform>%n 個の初期設定のブラシ先端を復元しました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reset %n default brush tip(s) to factory settings.</source>
        <translation>
            <numerusform>%n 個の初期設定のブラシ先端を工場出荷時の設定に戻しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <translation>%1 のコピー</translation>
    </message>
    <message>
        <source>Brush Tips</source>
        <translation>ブラシ先端</translation>
    </message>
    <message>
        <source>No folder</source>
        <translation>フォルダーなし</translation>
    </message>
    <message>
        <source>Folder for the selected brush tip(s); leave empty to remove them from folders</source>
        <translation>選択したブラシ先端のフォルダーです。空にするとフォルダーから外します</translation>
    </message>
    <message>
        <source>Distance between stamps as a percentage of the brush size</source>
        <translation>ブラシサイズに対するスタンプ間の距離の割合</translation>
    </message>
    <message>
        <source>Edit Dynamics…</source>
        <translation>ダイナミクスを編集…</translation>
    </message>
    <message>
        <source>Tip shape, shape dynamics, scattering, and opacity jitter for the selected brush tip</source>
        <translation>選択したブラシ先端の先端のシェイプ、シェイプ、散布、不透明度のジッター</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>フォルダー:</translation>
    </message>
    <message>
        <source>Spacing:</source>
        <translation>間隔:</translation>
    </message>
    <message>
        <source>Dynamics:</source>
        <translation>ダイナミクス:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Import .abr…</source>
        <translation>.abr を読み込み…</translation>
    </message>
    <message>
        <source>Define from Selection</source>
        <translation>選択範囲から定義</translation>
    </message>
    <message>
        <source>Create a brush tip from the current selection (or the whole image): dark pixels paint, light pixels stay clear</source>
        <translation>現在の選択範囲 (または画像全体) からブラシ先端を作成します。暗いピクセルが描画され、明るいピクセルは透明になります</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete the selected brush tips or folders (Del)</source>
        <translation>選択したブラシ先端またはフォルダーを削除します (Del)</translation>
    </message>
    <message>
        <source>Bring back any deleted built-in brush tips</source>
        <translation>削除した組み込みのブラシ先端を元に戻します</translation>
    </message>
    <message>
        <source>Use Brush</source>
        <translation>ブラシを使用</translation>
    </message>
</context>
<context>
    <name>velmor::ui::BrushTipPicker</name>
    <message>
        <source>Brush tip: %1</source>
        <translation>ブラシ先端: %1</translation>
    </message>
    <message>
        <source>Brush tip: %1 (%2×%3)</source>
        <translation>ブラシ先端: %1 (%2×%3)</translation>
    </message>
    <message>
        <source>%1 (%2×%3)</source>
        <translation>%1 (%2×%3)</translation>
    </message>
    <message>
        <source>%1 — %2 (%3×%4)</source>
        <translation>%1 — %2 (%3×%4)</translation>
    </message>
    <message>
        <source>All Brushes</source>
        <translation>すべてのブラシ</translation>
    </message>
    <message>
        <source>Import .abr…</source>
        <translation>.abr を読み込み…</translation>
    </message>
    <message>
        <source>Import brushes from a Photoshop .abr file</source>
        <translation>Photoshop の .abr ファイルからブラシを読み込みます</translation>
    </message>
    <message>
        <source>New from Selection…</source>
        <translation>選択範囲から新規…</translation>
    </message>
    <message>
        <source>Create a brush tip from the current selection (or the whole image): dark pixels paint, light pixels stay clear</source>
        <translation>現在の選択範囲 (または画像全体) からブラシ先端を作成します。暗いピクセルが描画され、明るいピクセルは透明になります</translation>
    </message>
    <message>
        <source>Manage…</source>
        <translation>管理…</translation>
    </message>
    <message>
        <source> • dynamics</source>
        <translation> • ダイナミクス</translation>
    </message>
</context>
<context>
    <name>velmor::ui::CanvasWidget</name>
    <message>
        <source>Size: %1 px  Soft: %2%</source>
        <translation>サイズ: %1 px  ソフト: %2%</translation>
    </message>
    <message>
        <source>Color component channels are read-only</source>
        <translation>カラー成分のチャンネルは読み取り専用です</translation>
    </message>
    <message>
        <source>Select a saved channel to edit</source>
        <translation>編集する保存済みチャンネルを選択してください</translation>
    </message>
    <message>
        <source>Spot channels are read-only</source>
        <translation>スポットチャンネルは読み取り専用です</translation>
    </message>
    <message>
        <source>The Smart Filter mask is no longer available</source>
        <translation>スマートフィルターマスクはもう使用できません</translation>
    </message>
    <message>
        <source>Select a layer mask to edit</source>
        <translation>編集するレイヤーマスクを選択してください</translation>
    </message>
    <message>
        <source>Select a normal pixel layer before painting on text</source>
        <translation>テキストに描画する前に、通常のピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Smart object contents can&apos;t be painted. Rasterize the layer to edit its pixels.</source>
        <translation>スマートオブジェクトの内容には描画できません。ピクセルを編集するにはレイヤーをラスタライズしてください。</translation>
    </message>
    <message>
        <source>Select an editable 8-bit pixel layer first</source>
        <translation>まず編集可能な 8 bit ピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>シェイプ</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>Selection bounds</source>
        <translation>選択範囲の境界</translation>
    </message>
    <message>
        <source>Layer pixels are locked.</source>
        <translation>レイヤーのピクセルはロックされています。</translation>
    </message>
    <message>
        <source>The layer is hidden. Show it to edit it.</source>
        <translation>レイヤーが非表示です。編集するには表示してください。</translation>
    </message>
    <message>
        <source>Layer position is locked.</source>
        <translation>レイヤーの位置はロックされています。</translation>
    </message>
    <message>
        <source>Finish the open dialog before editing the document</source>
        <translation>ドキュメントを編集する前に、開いているダイアログを閉じてください</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>処理中...</translation>
    </message>
    <message>
        <source>New Guide</source>
        <translation>新規ガイド</translation>
    </message>
    <message>
        <source>Clear Guides</source>
        <translation>ガイドを消去</translation>
    </message>
    <message>
        <source>Clear Selected Guide</source>
        <translation>選択したガイドを消去</translation>
    </message>
    <message>
        <source>Move Guide</source>
        <translation>ガイドを移動</translation>
    </message>
    <message>
        <source>Showing selection edges</source>
        <translation>選択範囲の境界線を表示しています</translation>
    </message>
    <message>
        <source>Hiding selection edges</source>
        <translation>選択範囲の境界線を隠しています</translation>
    </message>
    <message>
        <source>Gradient opacity: %1%</source>
        <translation>グラデーションの不透明度: %1%</translation>
    </message>
    <message>
        <source>Brush opacity: %1%</source>
        <translation>ブラシの不透明度: %1%</translation>
    </message>
    <message>
        <source>This tool is unavailable while editing a Smart Filter mask</source>
        <translation>スマートフィルターマスクの編集中は、このツールを使用できません</translation>
    </message>
    <message>
        <source>This tool is unavailable while viewing a document channel</source>
        <translation>ドキュメントのチャンネルを表示中は、このツールを使用できません</translation>
    </message>
    <message>
        <source>Clone is unavailable while editing a grayscale channel</source>
        <translation>グレースケールチャンネルの編集中は、コピースタンプを使用できません</translation>
    </message>
    <message>
        <source>Alt-click to set a clone source</source>
        <translation>Alt キーを押しながらクリックして、コピー元を設定してください</translation>
    </message>
    <message>
        <source>Clone stamp</source>
        <translation>コピースタンプ</translation>
    </message>
    <message>
        <source>This tool is unavailable in Quick Mask mode</source>
        <translation>クイックマスクモードでは、このツールを使用できません</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>塗りつぶし</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>グラデーション</translation>
    </message>
    <message>
        <source>Brush stroke</source>
        <translation>ブラシストローク</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>Smudge is unavailable while editing a grayscale channel</source>
        <translation>グレースケールチャンネルの編集中は、指先ツールを使用できません</translation>
    </message>
    <message>
        <source>Smudge</source>
        <translation>指先</translation>
    </message>
    <message>
        <source>Select the Clone tool to set a clone source</source>
        <translation>コピー元を設定するには、コピースタンプツールを選択してください</translation>
    </message>
    <message>
        <source>Click an editable layer to move</source>
        <translation>移動する編集可能なレイヤーをクリックしてください</translation>
    </message>
    <message>
        <source>Move layer</source>
        <translation>レイヤーを移動</translation>
    </message>
    <message>
        <source>Move layers</source>
        <translation>レイヤーを移動</translation>
    </message>
    <message>
        <source>Nudge layer</source>
        <translation>レイヤーを少し移動</translation>
    </message>
    <message>
        <source>Nudge layers</source>
        <translation>レイヤーを少し移動</translation>
    </message>
    <message>
        <source>Clone source set at %1, %2</source>
        <translation>コピー元を %1, %2 に設定しました</translation>
    </message>
    <message>
        <source>%1 x %2 px</source>
        <translation>%1 x %2 px</translation>
    </message>
    <message>
        <source>No document</source>
        <translation>ドキュメントがありません</translation>
    </message>
    <message>
        <source>The document could not be drawn: %1</source>
        <translation>ドキュメントを描画できませんでした: %1</translation>
    </message>
    <message>
        <source>Forced refresh</source>
        <translation>強制再描画しました</translation>
    </message>
    <message>
        <source>Select a pixel layer before using Magic Wand</source>
        <translation>自動選択を使う前に、ピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Magic Wand selected %1 px</source>
        <translation>自動選択で %1 px を選択しました</translation>
    </message>
    <message>
        <source>Magnetic Lasso</source>
        <translation>マグネット選択</translation>
    </message>
    <message>
        <source>Select a pixel layer before using Quick Select</source>
        <translation>クイック選択を使う前に、ピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Quick Select</source>
        <translation>クイック選択</translation>
    </message>
    <message>
        <source>Quick Select removed %1 px</source>
        <translation>クイック選択で %1 px を削除しました</translation>
    </message>
    <message>
        <source>Quick Select selected %1 px</source>
        <translation>クイック選択で %1 px を選択しました</translation>
    </message>
    <message>
        <source>Reselected previous selection</source>
        <translation>前回の選択範囲を再選択しました</translation>
    </message>
    <message>
        <source>Inverted Quick Mask</source>
        <translation>クイックマスクを反転しました</translation>
    </message>
    <message>
        <source>Inverted selection</source>
        <translation>選択範囲を反転しました</translation>
    </message>
    <message>
        <source>Expanded selection by %1 px</source>
        <translation>選択範囲を %1 px 拡大しました</translation>
    </message>
    <message>
        <source>Contracted selection by %1 px</source>
        <translation>選択範囲を %1 px 縮小しました</translation>
    </message>
    <message>
        <source>Selected %1 px border</source>
        <translation>%1 px の境界線を選択しました</translation>
    </message>
    <message>
        <source>The selection has no edge inside the document, so its border is empty and nothing is selected.</source>
        <translation>選択範囲の境界線がすべてドキュメントの端にあるため、境界線は空になり、何も選択されていません。</translation>
    </message>
    <message>
        <source>Make a selection before growing</source>
        <translation>拡張する前に選択範囲を作成してください</translation>
    </message>
    <message>
        <source>Grew selection to %1 px</source>
        <translation>選択範囲を %1 px に拡張しました</translation>
    </message>
    <message>
        <source>Make a selection before selecting similar pixels</source>
        <translation>近似色を選択する前に選択範囲を作成してください</translation>
    </message>
    <message>
        <source>Selected %1 similar px</source>
        <translation>近似色 %1 px を選択しました</translation>
    </message>
    <message>
        <source>Select a pixel layer first</source>
        <translation>まずピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Layer has no opaque pixels</source>
        <translation>レイヤーに不透明なピクセルがありません</translation>
    </message>
    <message>
        <source>Selected layer opacity</source>
        <translation>レイヤーの不透明部分を選択しました</translation>
    </message>
    <message>
        <source>Layer has no mask</source>
        <translation>レイヤーにマスクがありません</translation>
    </message>
    <message>
        <source>Layer mask has no selected pixels</source>
        <translation>レイヤーマスクに選択されたピクセルがありません</translation>
    </message>
    <message>
        <source>Selected layer mask</source>
        <translation>レイヤーマスクを選択しました</translation>
    </message>
    <message>
        <source>Move Selection</source>
        <translation>選択範囲を移動</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>自動選択</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>なげなわ</translation>
    </message>
    <message>
        <source>Select All is unavailable in Quick Mask mode</source>
        <translation>クイックマスクモードでは「すべてを選択」を使用できません</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Select an editable pixel layer to transform</source>
        <translation>変形する編集可能なピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>This smart object is preview-only and can&apos;t be transformed. Rasterize the layer first.</source>
        <translation>このスマートオブジェクトはプレビュー専用のため変形できません。先にレイヤーをラスタライズしてください。</translation>
    </message>
    <message>
        <source>Layer has no opaque pixels to transform</source>
        <translation>レイヤーに変形できる不透明なピクセルがありません</translation>
    </message>
    <message>
        <source>Drag handles to transform. Shift keeps aspect ratio.</source>
        <translation>ハンドルをドラッグして変形します。Shift キーで縦横比を保持します。</translation>
    </message>
    <message>
        <source>The transformed layer would be too large; the layer was left unchanged.</source>
        <translation>変形後のレイヤーが大きすぎます。レイヤーは変更されていません。</translation>
    </message>
    <message>
        <source>Free Transform cancelled</source>
        <translation>自由変形をキャンセルしました</translation>
    </message>
    <message>
        <source>There is not enough memory to transform the layer; the layer was left unchanged.</source>
        <translation>レイヤーを変形するためのメモリが不足しています。レイヤーは変更されていません。</translation>
    </message>
    <message>
        <source>Free Transform</source>
        <translation>自由変形</translation>
    </message>
    <message>
        <source>Could not rebuild the Smart Filter preview and cache</source>
        <translation>スマートフィルターのプレビューとキャッシュを再構築できませんでした</translation>
    </message>
    <message>
        <source>Transformed layer</source>
        <translation>レイヤーを変形しました</translation>
    </message>
    <message>
        <source>Select an editable pixel layer to warp</source>
        <translation>ワープする編集可能なピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Text layers use Warp Text (the Type tool&apos;s Warp... button). For a custom mesh, convert to a smart object or rasterize first.</source>
        <translation>テキストレイヤーには「ワープテキスト」(文字ツールの「ワープ...」ボタン) を使用してください。カスタムメッシュを使うには、先にスマートオブジェクトに変換するかラスタライズしてください。</translation>
    </message>
    <message>
        <source>This smart object is preview-only and can&apos;t be warped. Rasterize the layer first.</source>
        <translation>このスマートオブジェクトはプレビュー専用のためワープできません。先にレイヤーをラスタライズしてください。</translation>
    </message>
    <message>
        <source>This smart object&apos;s contents can&apos;t be decoded for warping</source>
        <translation>このスマートオブジェクトの内容はワープのために読み込めません</translation>
    </message>
    <message>
        <source>Layer has no pixels to warp</source>
        <translation>レイヤーにワープできるピクセルがありません</translation>
    </message>
    <message>
        <source>Drag the warp grid handles. Enter applies, Esc cancels.</source>
        <translation>ワープグリッドのハンドルをドラッグしてください。Enter で適用、Esc でキャンセルします。</translation>
    </message>
    <message>
        <source>Warp Transform cancelled</source>
        <translation>ワープ変形をキャンセルしました</translation>
    </message>
    <message>
        <source>The warped layer could not be made; the layer was left unchanged.</source>
        <translation>ワープしたレイヤーを作成できませんでした。レイヤーは変更されていません。</translation>
    </message>
    <message>
        <source>Warped layer</source>
        <translation>レイヤーをワープしました</translation>
    </message>
    <message>
        <source>Warp Transform</source>
        <translation>ワープ変形</translation>
    </message>
    <message>
        <source>Linked file %1 was not found. Use Relink to File... to point it at a new location</source>
        <translation>リンクファイル %1 が見つかりません。「ファイルに再リンク...」で新しい場所を指定してください</translation>
    </message>
    <message>
        <source>Could not read %1</source>
        <translation>%1 を読み込めませんでした</translation>
    </message>
    <message>
        <source>Linked file %1 is larger than 2 GiB and was not read</source>
        <translation>リンクファイル %1 は 2 GiB を超えるため読み込みませんでした</translation>
    </message>
    <message>
        <source>Rectangular Marquee</source>
        <translation>長方形選択</translation>
    </message>
    <message>
        <source>Elliptical Marquee</source>
        <translation>楕円形選択</translation>
    </message>
</context>
<context>
    <name>velmor::ui::ChannelPanel</name>
    <message>
        <source>New alpha channel</source>
        <translation>新規アルファチャンネル</translation>
    </message>
    <message>
        <source>Save selection as channel</source>
        <translation>選択範囲をチャンネルとして保存</translation>
    </message>
    <message>
        <source>Load channel as selection</source>
        <translation>チャンネルを選択範囲として読み込む</translation>
    </message>
    <message>
        <source>Rename channel</source>
        <translation>チャンネル名を変更</translation>
    </message>
    <message>
        <source>Invert channel</source>
        <translation>チャンネルを反転</translation>
    </message>
    <message>
        <source>Delete channel</source>
        <translation>チャンネルを削除</translation>
    </message>
    <message>
        <source>Show the normal composite image.</source>
        <translation>通常の合成画像を表示します。</translation>
    </message>
    <message>
        <source>Preview this component as grayscale. Component channels are read-only.</source>
        <translation>このカラー成分をグレースケールでプレビューします。成分チャンネルは読み取り専用です。</translation>
    </message>
    <message>
        <source>Select for a grayscale view. Check to show a colored overlay.</source>
        <translation>選択するとグレースケールで表示します。チェックするとカラーのオーバーレイを表示します。</translation>
    </message>
    <message>
        <source>Spot channels can be previewed but not edited.</source>
        <translation>スポットチャンネルはプレビューできますが、編集はできません。</translation>
    </message>
    <message>
        <source>Temporary selection mask. White selects, black masks, and gray creates partial selection.</source>
        <translation>一時的な選択範囲マスクです。白は選択、黒はマスク、グレーは部分的な選択になります。</translation>
    </message>
    <message>
        <source>Ctrl-click to load this channel as a selection.</source>
        <translation>Ctrl キーを押しながらクリックすると、このチャンネルを選択範囲として読み込みます。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::FilterLookLibrary</name>
    <message>
        <source>The Look file &quot;%1&quot; could not be read and was skipped.</source>
        <translation>ルックファイル「%1」を読み込めなかったため、スキップしました。</translation>
    </message>
    <message>
        <source>The Look file &quot;%1&quot; repeats the id of another Look and was skipped.</source>
        <translation>ルックファイル「%1」は別のルックと ID が重複しているため、スキップしました。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::FontPickerCombo</name>
    <message>
        <source>Search fonts...</source>
        <translation>フォントを検索...</translation>
    </message>
    <message>
        <source>The quick brown fox jumps over the lazy dog. 0123456789</source>
        <translation>いろはにほへと ちりぬるを The quick brown fox 0123456789</translation>
    </message>
    <message>
        <source>Also supports: %1</source>
        <translation>その他の対応文字: %1</translation>
    </message>
</context>
<context>
    <name>velmor::ui::GradientLibrary</name>
    <message>
        <source>The gradient file &quot;%1&quot; could not be read and was skipped.</source>
        <translation>グラデーションファイル「%1」を読み込めなかったため、スキップしました。</translation>
    </message>
    <message>
        <source>The settings of the gradient &quot;%1&quot; could not be read; it keeps the name and group in its file.</source>
        <translation>グラデーション「%1」の設定を読み込めませんでした。ファイル内の名前とグループはそのまま保持されます。</translation>
    </message>
    <message>
        <source>The settings of the gradients in &quot;%1&quot; could not be read; they keep the names and groups in their file.</source>
        <translation>「%1」内のグラデーションの設定を読み込めませんでした。ファイル内の名前とグループはそのまま保持されます。</translation>
    </message>
    <message>
        <source>The gradient &quot;%1&quot; was not saved: the file &quot;%2&quot; holds its id but could not be read, and was left as it is.</source>
        <translation>グラデーション「%1」は保存されませんでした。その ID を持つファイル「%2」を読み込めなかったため、そのままにしてあります。</translation>
    </message>
    <message>
        <source>Untitled Gradient</source>
        <translation>名称未設定のグラデーション</translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <translation>%1 のコピー</translation>
    </message>
    <message>
        <source>Could not read the GRD file.</source>
        <translation>GRD ファイルを読み込めませんでした。</translation>
    </message>
    <message>
        <source>Could not save the imported gradients.</source>
        <translation>読み込んだグラデーションを保存できませんでした。</translation>
    </message>
    <message>
        <source>Select at least one gradient to export.</source>
        <translation>書き出すグラデーションを 1 つ以上選択してください。</translation>
    </message>
    <message>
        <source>Could not write the GRD file.</source>
        <translation>GRD ファイルを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Could not import gradients from &quot;%1&quot;.</source>
        <translation>「%1」からグラデーションを読み込めませんでした。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::HotkeyEditorPanel</name>
    <message>
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Click to assign</source>
        <translation>クリックして割り当て</translation>
    </message>
    <message>
        <source>Use here instead</source>
        <translation>ここで使う</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>すべてリセット</translation>
    </message>
    <message>
        <source>%1 is already used by %2.</source>
        <translation>%1 は %2 で使われています。</translation>
    </message>
    <message>
        <source>Search commands or shortcuts...</source>
        <translation>コマンドまたはショートカットを検索...</translation>
    </message>
    <message>
        <source>Restore every hotkey to its default</source>
        <translation>すべてのショートカットを初期設定に戻します</translation>
    </message>
    <message>
        <source>Click a shortcut to change it. Backspace clears it. Esc cancels. Changes apply when you click OK.</source>
        <translation>ショートカットをクリックすると変更できます。Backspace で消去、Esc でキャンセルします。変更は OK をクリックしたときに適用されます。</translation>
    </message>
    <message>
        <source>Built-in canvas keys (not editable)</source>
        <translation>内蔵のカンバス用キー (編集不可)</translation>
    </message>
    <message>
        <source>Pan canvas (hold); while dragging, moves the selection or shape</source>
        <translation>カンバスをパン (押し続ける)。ドラッグ中は選択範囲やシェイプを移動します</translation>
    </message>
    <message>
        <source>Set tool opacity (10%-100%)</source>
        <translation>ツールの不透明度を設定 (10%～100%)</translation>
    </message>
    <message>
        <source>Nudge layer by 1 px / 10 px</source>
        <translation>レイヤーを 1 px / 10 px 移動</translation>
    </message>
    <message>
        <source>Commit / cancel a transform or text edit</source>
        <translation>変形またはテキストの編集を確定 / キャンセル</translation>
    </message>
    <message>
        <source>Delete selected guides</source>
        <translation>選択したガイドを削除</translation>
    </message>
    <message>
        <source>%1 is assigned to %2.</source>
        <translation>%1 は %2 に割り当てられています。</translation>
    </message>
    <message>
        <source>Reset to default (no shortcut)</source>
        <translation>初期設定に戻す (ショートカットなし)</translation>
    </message>
    <message>
        <source>Reset to default (%1)</source>
        <translation>初期設定に戻す (%1)</translation>
    </message>
    <message>
        <source>Click to change this shortcut</source>
        <translation>クリックするとこのショートカットを変更します</translation>
    </message>
    <message>
        <source>Reserved for canvas and dialog use</source>
        <translation>カンバスとダイアログ用に予約されています</translation>
    </message>
    <message>
        <source>Press a shortcut...</source>
        <translation>ショートカットを押してください...</translation>
    </message>
</context>
<context>
    <name>velmor::ui::ImageSaveOptionsDialog</name>
    <message>
        <source>JPEG Options</source>
        <translation>JPEG オプション</translation>
    </message>
    <message>
        <source>Icon Options</source>
        <translation>アイコンオプション</translation>
    </message>
    <message>
        <source>Cursor Options</source>
        <translation>カーソルオプション</translation>
    </message>
    <message>
        <source>BMP Options</source>
        <translation>BMP オプション</translation>
    </message>
    <message>
        <source>Export Options</source>
        <translation>書き出しオプション</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>拡大率:</translation>
    </message>
    <message>
        <source>%1x (nearest neighbor)</source>
        <translation>%1x (ニアレストネイバー)</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>画質:</translation>
    </message>
    <message>
        <source>Sizes</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>%1 x %1</source>
        <translation>%1 x %1</translation>
    </message>
    <message>
        <source>Auto (recommended)</source>
        <translation>自動 (推奨)</translation>
    </message>
    <message>
        <source>Nearest neighbor</source>
        <translation>ニアレストネイバー</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らか</translation>
    </message>
    <message>
        <source>Scaling:</source>
        <translation>拡大・縮小:</translation>
    </message>
    <message>
        <source>Hotspot X:</source>
        <translation>ホットスポット X:</translation>
    </message>
    <message>
        <source>Hotspot Y:</source>
        <translation>ホットスポット Y:</translation>
    </message>
    <message>
        <source>Hotspot is in pixels of the largest size; smaller sizes scale it.</source>
        <translation>ホットスポットは最大サイズのピクセル単位です。小さいサイズではそれに合わせて拡大・縮小されます。</translation>
    </message>
    <message>
        <source>Color depth</source>
        <translation>カラーの深さ</translation>
    </message>
    <message>
        <source>32-bit with alpha</source>
        <translation>32 bit (アルファ付き)</translation>
    </message>
    <message>
        <source>24-bit RGB</source>
        <translation>24 bit RGB</translation>
    </message>
    <message>
        <source>8-bit indexed</source>
        <translation>8 bit インデックス</translation>
    </message>
    <message>
        <source>4-bit indexed</source>
        <translation>4 bit インデックス</translation>
    </message>
    <message>
        <source>2-bit indexed (compatibility)</source>
        <translation>2 bit インデックス (互換性)</translation>
    </message>
    <message>
        <source>Indexed colors</source>
        <translation>インデックスカラー</translation>
    </message>
    <message>
        <source>Exact colors</source>
        <translation>実際のカラー</translation>
    </message>
    <message>
        <source>Reduce colors automatically</source>
        <translation>カラー数を自動で減らす</translation>
    </message>
    <message>
        <source>Use palette file</source>
        <translation>パレットファイルを使用</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>参照...</translation>
    </message>
    <message>
        <source>Choose Palette</source>
        <translation>パレットを選択</translation>
    </message>
    <message>
        <source>Palette Files (*.bmp *.pal);;All Files (*.*)</source>
        <translation>パレットファイル (*.bmp *.pal);;すべてのファイル (*.*)</translation>
    </message>
</context>
<context>
    <name>velmor::ui::LayerStyleDialog</name>
    <message>
        <source>Layer Style</source>
        <translation>レイヤースタイル</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>Remove Selected Instance</source>
        <translation>選択したインスタンスを削除</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Pattern &quot;%1&quot; is not embedded in this document, so the effect that references it cannot render until you choose another pattern.</source>
        <translation>パターン「%1」はこのドキュメントに埋め込まれていないため、別のパターンを選択するまで、それを参照する効果は描画されません。</translation>
    </message>
    <message>
        <source>Layer effects on groups are preserved for PSD round-trip but are not rendered yet. Satin controls remain editable, but Preview cannot show the group result.</source>
        <translation>フォルダーのレイヤー効果は PSD の再保存のために保持されますが、まだ描画されません。サテンの設定は編集できますが、プレビューにはフォルダーの結果が表示されません。</translation>
    </message>
    <message>
        <source>This layer contains Photoshop Blend If data for an unsupported color mode or payload shape. Velmor preserves it unchanged and does not preview it unless you replace it.</source>
        <translation>このレイヤーには、サポートされていないカラーモードまたは形式の Photoshop のブレンド条件データが含まれています。Velmor はそのまま保持し、置き換えない限りプレビューしません。</translation>
    </message>
    <message>
        <source>Replace with Editable Defaults</source>
        <translation>編集可能な初期設定で置き換え</translation>
    </message>
    <message>
        <source>This folder&apos;s closing PSD record contains separate Blend If data. Velmor preserves that boundary data unchanged; the controls below edit only the visible folder record.</source>
        <translation>このフォルダーの終了側の PSD レコードには別のブレンド条件データが含まれています。Velmor はその境界データをそのまま保持し、以下の設定では表示されているフォルダーのレコードのみを編集します。</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Choose Color...</source>
        <translation>カラーを選択...</translation>
    </message>
    <message>
        <source>Color RGB</source>
        <translation>カラー RGB</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Instances</source>
        <translation>インスタンス</translation>
    </message>
    <message>
        <source>Blending Options</source>
        <translation>レイヤー効果</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Fill Opacity</source>
        <translation>塗りの不透明度</translation>
    </message>
    <message>
        <source>Show Effects</source>
        <translation>効果を表示</translation>
    </message>
    <message>
        <source>Layer Mask Hides Effects</source>
        <translation>レイヤーマスクで効果を隠す</translation>
    </message>
    <message>
        <source>Clip drop shadows, glows, and strokes with the layer mask instead of only shaping them</source>
        <translation>ドロップシャドウ、光彩、境界線の形を整えるだけでなく、レイヤーマスクで切り抜きます</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>ブレンド条件</translation>
    </message>
    <message>
        <source>Blend If:</source>
        <translation>ブレンド条件:</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>グレー</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>レッド</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>グリーン</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>ブルー</translation>
    </message>
    <message>
        <source>Reset Channel</source>
        <translation>チャンネルをリセット</translation>
    </message>
    <message>
        <source>%1 Blend If range</source>
        <translation>%1のブレンド条件の範囲</translation>
    </message>
    <message>
        <source>Use Page Up or Page Down to select a handle, arrow keys to move it, and Alt/Option-drag to split a joined handle.</source>
        <translation>Page Up / Page Down でハンドルを選択し、矢印キーで移動します。結合したハンドルは Alt / Option キーを押しながらドラッグすると分割できます。</translation>
    </message>
    <message>
        <source>%1 black transition start</source>
        <translation>%1の黒の境界の開始</translation>
    </message>
    <message>
        <source>%1 black transition end</source>
        <translation>%1の黒の境界の終了</translation>
    </message>
    <message>
        <source>%1 white transition start</source>
        <translation>%1の白の境界の開始</translation>
    </message>
    <message>
        <source>%1 white transition end</source>
        <translation>%1の白の境界の終了</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>ブラック</translation>
    </message>
    <message>
        <source>White</source>
        <translation>ホワイト</translation>
    </message>
    <message>
        <source>to</source>
        <translation>～</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>このレイヤー</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>下になっているレイヤー</translation>
    </message>
    <message>
        <source>The preserved Photoshop Blend If payload will be replaced with editable RGB defaults when you choose OK.</source>
        <translation>OK を選択すると、保持されている Photoshop のブレンド条件データは編集可能な RGB の初期設定で置き換えられます。</translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation>%1を追加</translation>
    </message>
    <message>
        <source>Style Presets</source>
        <translation>スタイルプリセット</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>チョーク</translation>
    </message>
    <message>
        <source>Bevel &amp; Emboss</source>
        <translation>ベベルとエンボス</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>スタイル</translation>
    </message>
    <message>
        <source>Inner Bevel</source>
        <translation>ベベル (内側)</translation>
    </message>
    <message>
        <source>Outer Bevel</source>
        <translation>ベベル (外側)</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>エンボス</translation>
    </message>
    <message>
        <source>Pillow Emboss</source>
        <translation>ピローエンボス</translation>
    </message>
    <message>
        <source>Stroke Emboss</source>
        <translation>エンボス (境界線)</translation>
    </message>
    <message>
        <source>Technique</source>
        <translation>テクニック</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかに</translation>
    </message>
    <message>
        <source>Chisel Hard</source>
        <translation>ジゼルハード</translation>
    </message>
    <message>
        <source>Chisel Soft</source>
        <translation>ジゼルソフト</translation>
    </message>
    <message>
        <source>Soften</source>
        <translation>ソフト</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>深さ</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上へ</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下へ</translation>
    </message>
    <message>
        <source>Anti-aliased</source>
        <translation>アンチエイリアス</translation>
    </message>
    <message>
        <source>Gloss Contour</source>
        <translation>光沢輪郭</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>ハイライト</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>シャドウ</translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation>境界線</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Outside</source>
        <translation>外側</translation>
    </message>
    <message>
        <source>Inside</source>
        <translation>内側</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>塗りつぶしタイプ</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>グラデーション</translation>
    </message>
    <message>
        <source>Choose Stroke Color</source>
        <translation>境界線のカラーを選択</translation>
    </message>
    <message>
        <source>Choose Gradient Stop Color</source>
        <translation>グラデーションの分岐点のカラーを選択</translation>
    </message>
    <message>
        <source>Choose Inner Shadow Color</source>
        <translation>シャドウ (内側) のカラーを選択</translation>
    </message>
    <message>
        <source>Add Inner Shadow</source>
        <translation>シャドウ (内側) を追加</translation>
    </message>
    <message>
        <source>Remove Inner Shadow</source>
        <translation>シャドウ (内側) を削除</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>ソース</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>エッジ</translation>
    </message>
    <message>
        <source>Choose Inner Glow Color</source>
        <translation>光彩 (内側) のカラーを選択</translation>
    </message>
    <message>
        <source>Add Inner Glow</source>
        <translation>光彩 (内側) を追加</translation>
    </message>
    <message>
        <source>Remove Inner Glow</source>
        <translation>光彩 (内側) を削除</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>反転</translation>
    </message>
    <message>
        <source>Choose Satin Color</source>
        <translation>サテンのカラーを選択</translation>
    </message>
    <message>
        <source>Choose Color Overlay Color</source>
        <translation>カラーオーバーレイのカラーを選択</translation>
    </message>
    <message>
        <source>Gradient Overlay</source>
        <translation>グラデーションオーバーレイ</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>スプレッド</translation>
    </message>
    <message>
        <source>Choose Outer Glow Color</source>
        <translation>光彩 (外側) のカラーを選択</translation>
    </message>
    <message>
        <source>Choose Drop Shadow Color</source>
        <translation>ドロップシャドウのカラーを選択</translation>
    </message>
    <message>
        <source>Manage…</source>
        <translation>管理…</translation>
    </message>
    <message>
        <source>Open Pattern Manager</source>
        <translation>パターンマネージャーを開きます</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>パターン</translation>
    </message>
    <message>
        <source>Link with Layer</source>
        <translation>レイヤーにリンク</translation>
    </message>
    <message>
        <source>Anchor the pattern to the layer so it follows when the layer moves</source>
        <translation>パターンをレイヤーに固定し、レイヤーの移動に合わせて動くようにします</translation>
    </message>
    <message>
        <source>Snap to Origin</source>
        <translation>原点にスナップ</translation>
    </message>
    <message>
        <source>Pattern Overlay</source>
        <translation>パターンオーバーレイ</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>比率</translation>
    </message>
    <message>
        <source>Contour</source>
        <translation>輪郭</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範囲</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>テクスチャ</translation>
    </message>
    <message>
        <source>Choose Highlight Color</source>
        <translation>ハイライトのカラーを選択</translation>
    </message>
    <message>
        <source>Choose Shadow Color</source>
        <translation>シャドウのカラーを選択</translation>
    </message>
    <message>
        <source>Click a preset to replace the current effects. Right-click a folder or style to export it as a Photoshop .asl file.</source>
        <translation>プリセットをクリックすると、現在の効果を置き換えます。フォルダーまたはスタイルを右クリックすると、Photoshop の .asl ファイルとして書き出せます。</translation>
    </message>
    <message>
        <source>New Style…</source>
        <translation>新規スタイル…</translation>
    </message>
    <message>
        <source>Save the current effects (and optionally blending options) as a preset</source>
        <translation>現在の効果 (必要に応じてレイヤー効果の設定も) をプリセットとして保存します</translation>
    </message>
    <message>
        <source>Manage Styles…</source>
        <translation>スタイルを管理…</translation>
    </message>
    <message>
        <source>New Style</source>
        <translation>新規スタイル</translation>
    </message>
    <message>
        <source>Style %1</source>
        <translation>スタイル %1</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>フォルダー:</translation>
    </message>
    <message>
        <source>Include blending options (opacity, Fill, blend mode, Blend If)</source>
        <translation>レイヤー効果の設定を含める (不透明度、塗り、描画モード、ブレンド条件)</translation>
    </message>
    <message>
        <source>Could not save the style. Check that the style library folder is writable.</source>
        <translation>スタイルを保存できませんでした。スタイルライブラリのフォルダーに書き込めるか確認してください。</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Photoshop Satin custom contours and contour anti-aliasing are kept and saved back, also after you edit layer styles, but Velmor previews Satin with the non-anti-aliased Linear contour.</source>
        <translation>Photoshop のサテンのカスタム輪郭と輪郭のアンチエイリアスは、レイヤースタイルを編集した後も保持され、保存時に書き戻されます。ただし、Velmor はサテンをアンチエイリアスなしの線形の輪郭でプレビューします。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::LayersPanel</name>
    <message>
        <source>Fill</source>
        <translation>塗りの不透明度</translation>
    </message>
    <message>
        <source>Layer actions</source>
        <translation>レイヤー操作</translation>
    </message>
</context>
<context>
    <name>velmor::ui::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>環境設定(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>ズームイン(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>ズームアウト(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Fit on Screen</source>
        <translation>画面サイズに合わせる(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Actual Pixels</source>
        <translation>100% 表示(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>言語(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>名称未設定</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>アップデートがあります</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>Could not open the download link</source>
        <translation>ダウンロードリンクを開けませんでした</translation>
    </message>
    <message>
        <source>Zoom percentage. Type a new value and press Enter.</source>
        <translation>ズーム率。新しい値を入力して Enter を押します。</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>イメージ(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Layer</source>
        <translation>レイヤー(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>選択範囲(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Plugins</source>
        <translation>プラグイン(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>ウィンドウ(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新規(&amp;N)</translation>
    </message>
    <message>
        <source>Open &amp;Recent File</source>
        <translation>最近使用したファイルを開く(&amp;R)</translation>
    </message>
    <message>
        <source>Open Recent &amp;Folder</source>
        <translation>最近使用したフォルダーを開く(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>別名で保存(&amp;A)...</translation>
    </message>
    <message>
        <source>Page Set&amp;up...</source>
        <translation>ページ設定(&amp;U)...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>カット(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Copy Merged</source>
        <translation>結合部分をコピー</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>ペースト(&amp;P)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>すべてを選択(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Reselect</source>
        <translation>再選択(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Inverse</source>
        <translation>選択範囲を反転(&amp;I)</translation>
    </message>
    <message>
        <source>Edit in &amp;Quick Mask Mode</source>
        <translation>クイックマスクモードで編集(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Grow</source>
        <translation>選択範囲を拡張(&amp;G)</translation>
    </message>
    <message>
        <source>Simi&amp;lar</source>
        <translation>近似色を選択(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Expand...</source>
        <translation>拡大(&amp;E)...</translation>
    </message>
    <message>
        <source>Con&amp;tract...</source>
        <translation>縮小(&amp;T)...</translation>
    </message>
    <message>
        <source>&amp;Border...</source>
        <translation>境界線(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Stroke Selection</source>
        <translation>選択範囲の境界線を描く(&amp;S)</translation>
    </message>
    <message>
        <source>Define Brush Tip from Selection</source>
        <translation>選択範囲からブラシ先端を定義</translation>
    </message>
    <message>
        <source>&amp;New Layer</source>
        <translation>新規レイヤー(&amp;N)</translation>
    </message>
    <message>
        <source>New &amp;Folder</source>
        <translation>新規フォルダー(&amp;F)</translation>
    </message>
    <message>
        <source>New &amp;Adjustment Layer</source>
        <translation>新規調整レイヤー(&amp;A)</translation>
    </message>
    <message>
        <source>Layer Via &amp;Copy</source>
        <translation>コピーしたレイヤー(&amp;C)</translation>
    </message>
    <message>
        <source>Layer Via Cu&amp;t</source>
        <translation>カットしたレイヤー(&amp;T)</translation>
    </message>
    <message>
        <source>Add Layer &amp;Mask</source>
        <translation>レイヤーマスクを追加(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Edit Layer Mask</source>
        <translation>レイヤーマスクを編集(&amp;E)</translation>
    </message>
    <message>
        <source>Show Mask &amp;Overlay</source>
        <translation>マスクオーバーレイを表示(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Invert Layer Mask</source>
        <translation>レイヤーマスクを反転(&amp;I)</translation>
    </message>
    <message>
        <source>Edit Layer &amp;Styles...</source>
        <translation>レイヤースタイルを編集(&amp;S)...</translation>
    </message>
    <message>
        <source>Copy Layer Style</source>
        <translation>レイヤースタイルをコピー</translation>
    </message>
    <message>
        <source>Paste Layer Style</source>
        <translation>レイヤースタイルをペースト</translation>
    </message>
    <message>
        <source>Delete Layer Style</source>
        <translation>レイヤースタイルを削除</translation>
    </message>
    <message>
        <source>Rasterize</source>
        <translation>ラスタライズ</translation>
    </message>
    <message>
        <source>Rasterize (including layer style)</source>
        <translation>ラスタライズ (レイヤースタイルを含む)</translation>
    </message>
    <message>
        <source>&amp;Duplicate Layer</source>
        <translation>レイヤーを複製(&amp;D)</translation>
    </message>
    <message>
        <source>Merge &amp;Visible to New Layer</source>
        <translation>表示レイヤーを新規レイヤーに結合(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Rename Layer...</source>
        <translation>レイヤー名を変更(&amp;R)...</translation>
    </message>
    <message>
        <source>Flip Layer &amp;Horizontal</source>
        <translation>レイヤーを左右反転(&amp;H)</translation>
    </message>
    <message>
        <source>Move Layer &amp;Up</source>
        <translation>レイヤーを上へ(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Adjustments</source>
        <translation>色調補正(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Levels...</source>
        <translation>レベル補正(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;Curves...</source>
        <translation>トーンカーブ(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Hue/Saturation...</source>
        <translation>色相・彩度(&amp;H)...</translation>
    </message>
    <message>
        <source>Color &amp;Balance...</source>
        <translation>カラーバランス(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Image Size...</source>
        <translation>画像解像度(&amp;I)...</translation>
    </message>
    <message>
        <source>&amp;Canvas Size...</source>
        <translation>カンバスサイズ(&amp;C)...</translation>
    </message>
    <message>
        <source>Rotate 90 Counterclockwise</source>
        <translation>90° 反時計回りに回転</translation>
    </message>
    <message>
        <source>&amp;Mode</source>
        <translation>モード(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Scan Legacy Photoshop Plug-ins...</source>
        <translation>旧 Photoshop プラグインをスキャン(&amp;S)...</translation>
    </message>
    <message>
        <source>Legacy Photoshop Plug-ins</source>
        <translation>旧 Photoshop プラグイン</translation>
    </message>
    <message>
        <source>Legacy 8BF plug-ins run on Windows only</source>
        <translation>旧 8BF プラグインは Windows 専用です</translation>
    </message>
    <message>
        <source>Show Selection &amp;Edges</source>
        <translation>選択範囲の境界線を表示(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Rulers</source>
        <translation>定規(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>グリッド(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Snap</source>
        <translation>スナップ(&amp;S)</translation>
    </message>
    <message>
        <source>Lock Guides</source>
        <translation>ガイドをロック</translation>
    </message>
    <message>
        <source>Snap &amp;To</source>
        <translation>スナップ先(&amp;T)</translation>
    </message>
    <message>
        <source>Guides</source>
        <translation>ガイド</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>グリッド</translation>
    </message>
    <message>
        <source>Document Bounds and Center</source>
        <translation>ドキュメントの境界と中心</translation>
    </message>
    <message>
        <source>Layer Bounds and Centers</source>
        <translation>レイヤーの境界と中心</translation>
    </message>
    <message>
        <source>Selection Bounds and Center</source>
        <translation>選択範囲の境界と中心</translation>
    </message>
    <message>
        <source>Guide Operations</source>
        <translation>ガイド操作</translation>
    </message>
    <message>
        <source>New Guide...</source>
        <translation>新規ガイド...</translation>
    </message>
    <message>
        <source>New Guide Layout...</source>
        <translation>新規ガイドレイアウト...</translation>
    </message>
    <message>
        <source>Clear Selected Guides</source>
        <translation>選択したガイドを消去</translation>
    </message>
    <message>
        <source>Clear Guides</source>
        <translation>ガイドを消去</translation>
    </message>
    <message>
        <source>Set Screen Size</source>
        <translation>画面サイズを設定</translation>
    </message>
    <message>
        <source>Force Refresh</source>
        <translation>強制再描画</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>English(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;About Velmor</source>
        <translation>Velmor について(&amp;A)</translation>
    </message>
    <message>
        <source>Float in &amp;Window</source>
        <translation>ウィンドウで浮動(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Dock to Tabs</source>
        <translation>タブにドッキング(&amp;D)</translation>
    </message>
    <message>
        <source>Float A&amp;ll in Windows</source>
        <translation>すべてをウィンドウで浮動(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Consolidate All to Tabs</source>
        <translation>すべてをタブに統合(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>並べて表示(&amp;T)</translation>
    </message>
    <message>
        <source>Ca&amp;scade</source>
        <translation>重ねて表示(&amp;S)</translation>
    </message>
    <message>
        <source>Convert for Smart Filters</source>
        <translation>スマートフィルター用に変換</translation>
    </message>
    <message>
        <source>&amp;Visual Filters &amp;&amp; Looks...</source>
        <translation>ビジュアルフィルターとルック(&amp;V)...</translation>
    </message>
    <message>
        <source>Convert the active layer to a Smart Object for editable filters</source>
        <translation>編集可能なフィルターのためにアクティブレイヤーをスマートオブジェクトに変換します</translation>
    </message>
    <message>
        <source>Preview and apply visual filters and photo looks</source>
        <translation>ビジュアルフィルターとフォトルックをプレビューして適用します</translation>
    </message>
    <message>
        <source>Apply %1 to the active layer</source>
        <translation>アクティブレイヤーに%1を適用します</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>再選択</translation>
    </message>
    <message>
        <source>Inverse Selection</source>
        <translation>選択範囲を反転</translation>
    </message>
    <message>
        <source>Grow Selection</source>
        <translation>選択範囲を拡張</translation>
    </message>
    <message>
        <source>Select Similar</source>
        <translation>近似色を選択</translation>
    </message>
    <message>
        <source>Load Layer Transparency</source>
        <translation>レイヤーの透明部分を読み込む</translation>
    </message>
    <message>
        <source>Selected layer opacity</source>
        <translation>レイヤーの不透明部分を選択しました</translation>
    </message>
    <message>
        <source>Selected layer mask</source>
        <translation>レイヤーマスクを選択しました</translation>
    </message>
    <message>
        <source>Legacy plug-in</source>
        <translation>旧プラグイン</translation>
    </message>
    <message>
        <source>Layer pixels are locked.</source>
        <translation>レイヤーのピクセルはロックされています。</translation>
    </message>
    <message>
        <source>The layer is hidden. Show it to edit it.</source>
        <translation>レイヤーが非表示です。編集するには表示してください。</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>ペン</translation>
    </message>
    <message>
        <source>Grid and Guides</source>
        <translation>グリッドとガイド</translation>
    </message>
    <message>
        <source>Snapping</source>
        <translation>スナップ</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>言語:</translation>
    </message>
    <message>
        <source>Interface scale:</source>
        <translation>インターフェイスの拡大率:</translation>
    </message>
    <message>
        <source>Restart Velmor for the new interface scale to take effect.</source>
        <translation>新しいインターフェイスの拡大率を反映するには Velmor を再起動してください。</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>インターフェイスの拡大率</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>階調の反転(&amp;I)</translation>
    </message>
    <message>
        <source>Warp Transform</source>
        <translation>ワープ変形</translation>
    </message>
    <message>
        <source>View Layer Mask</source>
        <translation>レイヤーマスクを表示</translation>
    </message>
    <message>
        <source>Close smart object contents?</source>
        <translation>スマートオブジェクトの内容を閉じますか？</translation>
    </message>
    <message>
        <source>%1 has smart object contents open for editing. Close those tabs too?</source>
        <translation>%1 には編集中のスマートオブジェクトの内容が開いています。それらのタブも閉じますか？</translation>
    </message>
    <message>
        <source>No document</source>
        <translation>ドキュメントがありません</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>変更を保存しますか？</translation>
    </message>
    <message>
        <source>Save changes to %1 before closing?</source>
        <translation>閉じる前に %1 への変更を保存しますか？</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Close Others</source>
        <translation>他を閉じる</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>すべて閉じる</translation>
    </message>
    <message>
        <source>Float in Window</source>
        <translation>ウィンドウで浮動</translation>
    </message>
    <message>
        <source>Created %1 x %2 document</source>
        <translation>%1 x %2 のドキュメントを作成しました</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Drop a supported image or Photoshop document</source>
        <translation>対応する画像または Photoshop ドキュメントをドロップしてください</translation>
    </message>
    <message>
        <source>Export Flat Image</source>
        <translation>統合画像を書き出し</translation>
    </message>
    <message>
        <source>Export flat image</source>
        <translation>統合画像を書き出し</translation>
    </message>
    <message>
        <source>Exported %1</source>
        <translation>%1 を書き出しました</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>書き出しに失敗しました</translation>
    </message>
    <message>
        <source>Import Notes</source>
        <translation>読み込みに関する注意</translation>
    </message>
    <message>
        <source>%1 opened with notes:

%2</source>
        <translation>%1 を開きました。注意:

%2</translation>
    </message>
    <message>
        <source>Print output created</source>
        <translation>印刷出力を作成しました</translation>
    </message>
    <message>
        <source>Copy Folder Path</source>
        <translation>フォルダーのパスをコピー</translation>
    </message>
    <message>
        <source>Copy File Path</source>
        <translation>ファイルのパスをコピー</translation>
    </message>
    <message>
        <source>Open in File Explorer</source>
        <translation>ファイルエクスプローラーで開く</translation>
    </message>
    <message>
        <source>Folder path copied</source>
        <translation>フォルダーのパスをコピーしました</translation>
    </message>
    <message>
        <source>File path copied</source>
        <translation>ファイルのパスをコピーしました</translation>
    </message>
    <message>
        <source>File is missing</source>
        <translation>ファイルが見つかりません</translation>
    </message>
    <message>
        <source>Folder is missing</source>
        <translation>フォルダーが見つかりません</translation>
    </message>
    <message>
        <source>Recent file is missing</source>
        <translation>最近使用したファイルが見つかりません</translation>
    </message>
    <message>
        <source>%1 is already open</source>
        <translation>%1 はすでに開いています</translation>
    </message>
    <message>
        <source>File Changed on Disk</source>
        <translation>ディスク上でファイルが変更されました</translation>
    </message>
    <message>
        <source>%1 has been changed on disk by another program since it was opened here. Reload it and lose the changes made in this tab, or keep the tab as it is?</source>
        <translation>%1 はここで開いた後、別のプログラムによってディスク上で変更されました。読み込み直してこのタブでの変更を破棄しますか、それともタブをこのまま残しますか？</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>読み込み直す</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>このまま残す</translation>
    </message>
    <message>
        <source>%1 has been changed on disk by another program since it was opened or saved here. Overwrite it with this document?</source>
        <translation>%1 はここで開くか保存した後、別のプログラムによってディスク上で変更されました。このドキュメントで上書きしますか？</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>上書き</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>File Is Open in Another Tab</source>
        <translation>ファイルは別のタブで開いています</translation>
    </message>
    <message>
        <source>%1 is open in another tab, which has unsaved changes. Save over the file anyway? The other tab keeps its changes but no longer belongs to the file.</source>
        <translation>%1 は未保存の変更がある別のタブで開いています。それでもこのファイルに上書き保存しますか？もう一方のタブは変更を残しますが、このファイルとの関連はなくなります。</translation>
    </message>
    <message>
        <source>%1 is open in another tab. Save over the file anyway? The other tab will be closed.</source>
        <translation>%1 は別のタブで開いています。それでもこのファイルに上書き保存しますか？もう一方のタブは閉じられます。</translation>
    </message>
    <message>
        <source>%1 kept its changes; the file on disk is newer</source>
        <translation>%1 の変更を残しました。ディスク上のファイルの方が新しくなっています</translation>
    </message>
    <message>
        <source>Read %1 again: it had changed on disk</source>
        <translation>%1 はディスク上で変更されていたため読み込み直しました</translation>
    </message>
    <message>
        <source>Untitled.psd</source>
        <translation>名称未設定.psd</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>別名で保存</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>保存に失敗しました</translation>
    </message>
    <message>
        <source>This file format cannot store layers. Continue saving and flatten the linked file?</source>
        <translation>このファイル形式はレイヤーを保存できません。リンクされたファイルを統合して保存を続けますか？</translation>
    </message>
    <message>
        <source>This file format cannot store layers, so Velmor will save a flattened copy. The open document will keep its layers and unsaved changes. To keep layers in the file, save as a Photoshop document (.psd) instead.</source>
        <translation>このファイル形式はレイヤーを保存できないため、Velmor は統合したコピーを保存します。開いているドキュメントのレイヤーと未保存の変更はそのまま残ります。ファイルにレイヤーを残すには、Photoshop ドキュメント (.psd) として保存してください。</translation>
    </message>
    <message>
        <source>Layers Will Be Flattened</source>
        <translation>レイヤーは統合されます</translation>
    </message>
    <message>
        <source>Saved Channels Will Be Discarded</source>
        <translation>保存されたチャンネルは破棄されます</translation>
    </message>
    <message>
        <source>This file format cannot store saved channels. Continue saving and discard them?</source>
        <translation>このファイル形式は保存されたチャンネルを保存できません。チャンネルを破棄して保存を続けますか？</translation>
    </message>
    <message>
        <source>Fill Opacity Will Be Discarded</source>
        <translation>塗りの不透明度は破棄されます</translation>
    </message>
    <message>
        <source>Aseprite files cannot store Photoshop Fill Opacity. Continue saving without Fill Opacity?</source>
        <translation>Aseprite ファイルは Photoshop の塗りの不透明度を保存できません。塗りの不透明度なしで保存を続けますか？</translation>
    </message>
    <message>
        <source>Layer Features Will Be Discarded</source>
        <translation>レイヤーの機能は破棄されます</translation>
    </message>
    <message>
        <source>Aseprite files cannot store these parts of the document:
%1

The open document keeps them. Continue saving without them?</source>
        <translation>Aseprite ファイルはドキュメントの次の部分を保存できません:
%1

開いているドキュメントには残ります。これらなしで保存を続けますか？</translation>
    </message>
    <message>
        <source>adjustment layers</source>
        <translation>調整レイヤー</translation>
    </message>
    <message>
        <source>layer styles</source>
        <translation>レイヤースタイル</translation>
    </message>
    <message>
        <source>clipping masks</source>
        <translation>クリッピングマスク</translation>
    </message>
    <message>
        <source>layer locks</source>
        <translation>レイヤーのロック</translation>
    </message>
    <message>
        <source>masks on groups</source>
        <translation>グループのマスク</translation>
    </message>
    <message>
        <source>layer masks (applied: what they hide is removed)</source>
        <translation>レイヤーマスク (適用され、隠れていた部分は削除されます)</translation>
    </message>
    <message>
        <source>editable text (written as pixels)</source>
        <translation>編集可能なテキスト (ピクセルとして書き出されます)</translation>
    </message>
    <message>
        <source>the resolution (%1 ppi; the file will read as 72 ppi)</source>
        <translation>解像度 (%1 ppi。ファイルは 72 ppi として読み込まれます)</translation>
    </message>
    <message>
        <source>frames 2 to %1 of the animation (only the first frame was opened: the others are not in the open document either)</source>
        <translation>アニメーションのフレーム 2 から %1 (開いたのは最初のフレームだけで、ほかのフレームは開いているドキュメントにもありません)</translation>
    </message>
    <message>
        <source>opaque pixels in the color of the full palette&apos;s transparent entry (saved in the nearest other color)</source>
        <translation>256 色すべてを使ったパレットの透明エントリーの色で塗られた不透明なピクセル (最も近い別の色で保存されます)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 を保存しました</translation>
    </message>
    <message>
        <source>Saved flattened copy %1</source>
        <translation>統合したコピー %1 を保存しました</translation>
    </message>
    <message>
        <source>Import from Scanner</source>
        <translation>スキャナーから読み込み</translation>
    </message>
    <message>
        <source>No scanner was found. Connect a scanner recognized by this system and try again.</source>
        <translation>スキャナーが見つかりません。このシステムで認識されるスキャナーを接続して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Scanned Image</source>
        <translation>スキャン画像</translation>
    </message>
    <message>
        <source>Import from scanner</source>
        <translation>スキャナーから読み込み</translation>
    </message>
    <message>
        <source>Imported image from scanner</source>
        <translation>スキャナーから画像を読み込みました</translation>
    </message>
    <message>
        <source>Import failed</source>
        <translation>読み込みに失敗しました</translation>
    </message>
    <message>
        <source>Sprite Sheet to Layers</source>
        <translation>スプライトシートをレイヤーに</translation>
    </message>
    <message>
        <source>Frame %1</source>
        <translation>フレーム %1</translation>
    </message>
    <message>
        <source>No non-empty cells were found with these settings.</source>
        <translation>この設定では空でないセルが見つかりませんでした。</translation>
    </message>
    <message>
        <source>Sprite Frames</source>
        <translation>スプライトフレーム</translation>
    </message>
    <message>
        <source>Import sprite sheet</source>
        <translation>スプライトシートを読み込み</translation>
    </message>
    <message>
        <source>Imported %1 frames from %2</source>
        <translation>%2 から %1 フレームを読み込みました</translation>
    </message>
    <message>
        <source>Export Sprite Sheet</source>
        <translation>スプライトシートを書き出し</translation>
    </message>
    <message>
        <source>There are no visible layers to export.</source>
        <translation>書き出す表示レイヤーがありません。</translation>
    </message>
    <message>
        <source>Exported sprite sheet %1</source>
        <translation>スプライトシート %1 を書き出しました</translation>
    </message>
    <message>
        <source>Velmor %1 is available. You are using version %2.

Download the new package, quit Velmor, and install it.</source>
        <translation>Velmor %1 が利用可能です。現在のバージョンは %2 です。

新しいパッケージをダウンロードし、Velmor を終了してからインストールしてください。</translation>
    </message>
    <message>
        <source>Create Clipping Mask</source>
        <translation>クリッピングマスクを作成</translation>
    </message>
    <message>
        <source>Release Clipping Mask</source>
        <translation>クリッピングマスクを解除</translation>
    </message>
    <message>
        <source>Layer Style</source>
        <translation>レイヤースタイル</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>新規レイヤー</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新規フォルダー</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>レイヤーを複製</translation>
    </message>
    <message>
        <source>Rename Layer...</source>
        <translation>レイヤー名を変更...</translation>
    </message>
    <message>
        <source>Delete Layer</source>
        <translation>レイヤーを削除</translation>
    </message>
    <message>
        <source>Merge Down</source>
        <translation>下のレイヤーと結合</translation>
    </message>
    <message>
        <source>Merge Visible to New Layer</source>
        <translation>表示レイヤーを新規レイヤーに結合</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>ロック</translation>
    </message>
    <message>
        <source>Lock Transparent Pixels</source>
        <translation>透明ピクセルをロック</translation>
    </message>
    <message>
        <source>Lock Image Pixels</source>
        <translation>画像ピクセルをロック</translation>
    </message>
    <message>
        <source>Lock Position</source>
        <translation>位置をロック</translation>
    </message>
    <message>
        <source>Lock All</source>
        <translation>すべてロック</translation>
    </message>
    <message>
        <source>Layer Mask</source>
        <translation>レイヤーマスク</translation>
    </message>
    <message>
        <source>Add Layer Mask</source>
        <translation>レイヤーマスクを追加</translation>
    </message>
    <message>
        <source>Edit Layer Mask</source>
        <translation>レイヤーマスクを編集</translation>
    </message>
    <message>
        <source>Show Mask Overlay</source>
        <translation>マスクオーバーレイを表示</translation>
    </message>
    <message>
        <source>Link Layer Mask</source>
        <translation>レイヤーマスクをリンク</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>レイヤーマスクを使用しない</translation>
    </message>
    <message>
        <source>Invert Layer Mask</source>
        <translation>レイヤーマスクを反転</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>レイヤーマスクを適用</translation>
    </message>
    <message>
        <source>Delete Layer Mask</source>
        <translation>レイヤーマスクを削除</translation>
    </message>
    <message>
        <source>New layer</source>
        <translation>新規レイヤー</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>新規フォルダー</translation>
    </message>
    <message>
        <source>Created folder</source>
        <translation>フォルダーを作成しました</translation>
    </message>
    <message>
        <source>Smart Filter cache data could not be duplicated safely</source>
        <translation>スマートフィルターのキャッシュデータを安全に複製できませんでした</translation>
    </message>
    <message>
        <source>Duplicate layer</source>
        <translation>レイヤーを複製</translation>
    </message>
    <message>
        <source>Rename Layer</source>
        <translation>レイヤー名を変更</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Rename layer</source>
        <translation>レイヤー名を変更</translation>
    </message>
    <message>
        <source>Reordered layers</source>
        <translation>レイヤーの順序を変更しました</translation>
    </message>
    <message>
        <source>Reorder layers</source>
        <translation>レイヤーの順序を変更</translation>
    </message>
    <message>
        <source>Folder expanded</source>
        <translation>フォルダーを展開しました</translation>
    </message>
    <message>
        <source>Folder collapsed</source>
        <translation>フォルダーを折りたたみました</translation>
    </message>
    <message>
        <source>Layer shown</source>
        <translation>レイヤーを表示しました</translation>
    </message>
    <message>
        <source>Layer hidden</source>
        <translation>レイヤーを非表示にしました</translation>
    </message>
    <message>
        <source>Select a pixel or adjustment layer before adding a mask</source>
        <translation>マスクを追加する前に、ピクセルレイヤーまたは調整レイヤーを選択してください</translation>
    </message>
    <message>
        <source>Layer already has a mask</source>
        <translation>レイヤーには既にマスクがあります</translation>
    </message>
    <message>
        <source>Add layer mask</source>
        <translation>レイヤーマスクを追加</translation>
    </message>
    <message>
        <source>Added layer mask from selection</source>
        <translation>選択範囲からレイヤーマスクを追加しました</translation>
    </message>
    <message>
        <source>Added layer mask. Paint with black to hide and white to reveal.</source>
        <translation>レイヤーマスクを追加しました。黒で描画すると隠れ、白で描画すると表示されます。</translation>
    </message>
    <message>
        <source>This Smart Filter mask can only be preserved, not edited</source>
        <translation>このスマートフィルターマスクは保持のみ可能で、編集はできません</translation>
    </message>
    <message>
        <source>Could not prepare this Smart Filter mask</source>
        <translation>このスマートフィルターマスクを準備できませんでした</translation>
    </message>
    <message>
        <source>Could not edit this Smart Filter mask</source>
        <translation>このスマートフィルターマスクを編集できませんでした</translation>
    </message>
    <message>
        <source>Editing Smart Filter mask</source>
        <translation>スマートフィルターマスクを編集中</translation>
    </message>
    <message>
        <source>Active layer has no mask</source>
        <translation>アクティブなレイヤーにマスクがありません</translation>
    </message>
    <message>
        <source>Delete layer mask</source>
        <translation>レイヤーマスクを削除</translation>
    </message>
    <message>
        <source>Deleted layer mask</source>
        <translation>レイヤーマスクを削除しました</translation>
    </message>
    <message>
        <source>Link layer mask</source>
        <translation>レイヤーマスクをリンク</translation>
    </message>
    <message>
        <source>Unlink layer mask</source>
        <translation>レイヤーマスクのリンクを解除</translation>
    </message>
    <message>
        <source>Layer and mask linked</source>
        <translation>レイヤーとマスクをリンクしました</translation>
    </message>
    <message>
        <source>Layer and mask unlinked</source>
        <translation>レイヤーとマスクのリンクを解除しました</translation>
    </message>
    <message>
        <source>Disable layer mask</source>
        <translation>レイヤーマスクを使用しない</translation>
    </message>
    <message>
        <source>Enable layer mask</source>
        <translation>レイヤーマスクを使用</translation>
    </message>
    <message>
        <source>Layer mask disabled</source>
        <translation>レイヤーマスクを無効にしました</translation>
    </message>
    <message>
        <source>Layer mask enabled</source>
        <translation>レイヤーマスクを有効にしました</translation>
    </message>
    <message>
        <source>Invert Smart Filter mask</source>
        <translation>スマートフィルターマスクを反転</translation>
    </message>
    <message>
        <source>Invert layer mask</source>
        <translation>レイヤーマスクを反転</translation>
    </message>
    <message>
        <source>Inverted layer mask</source>
        <translation>レイヤーマスクを反転しました</translation>
    </message>
    <message>
        <source>Rasterize Text and Smart Object layers before editing their pixels</source>
        <translation>テキストレイヤーとスマートオブジェクトレイヤーは、ピクセルを編集する前にラスタライズしてください</translation>
    </message>
    <message>
        <source>Apply mask supports editable 8-bit pixel layers</source>
        <translation>マスクの適用は編集可能な 8 bit ピクセルレイヤーのみに対応しています</translation>
    </message>
    <message>
        <source>Apply layer mask</source>
        <translation>レイヤーマスクを適用</translation>
    </message>
    <message>
        <source>Applied layer mask</source>
        <translation>レイヤーマスクを適用しました</translation>
    </message>
    <message>
        <source>Mask overlay shown. Red marks the areas the mask hides.</source>
        <translation>マスクオーバーレイを表示しました。赤い部分がマスクで隠れる領域です。</translation>
    </message>
    <message>
        <source>Mask overlay hidden</source>
        <translation>マスクオーバーレイを非表示にしました</translation>
    </message>
    <message>
        <source>Load Smart Filter mask selection</source>
        <translation>スマートフィルターマスクを選択範囲として読み込み</translation>
    </message>
    <message>
        <source>Loaded the Smart Filter mask as a selection</source>
        <translation>スマートフィルターマスクを選択範囲として読み込みました</translation>
    </message>
    <message>
        <source>Showing the Smart Filter mask. Alt-click the mask thumbnail to return.</source>
        <translation>スマートフィルターマスクを表示中です。元に戻すには Alt キーを押しながらマスクのサムネールをクリックします。</translation>
    </message>
    <message>
        <source>Showing the layer mask. Alt-click the mask thumbnail to return.</source>
        <translation>レイヤーマスクを表示中です。元に戻すには Alt キーを押しながらマスクのサムネールをクリックします。</translation>
    </message>
    <message>
        <source>Editing layer mask</source>
        <translation>レイヤーマスクを編集中</translation>
    </message>
    <message>
        <source>Select a layer to merge down</source>
        <translation>下のレイヤーと結合するレイヤーを選択してください</translation>
    </message>
    <message>
        <source>No layer below to merge</source>
        <translation>結合する下のレイヤーがありません</translation>
    </message>
    <message>
        <source>Nothing to merge down</source>
        <translation>下のレイヤーと結合するものがありません</translation>
    </message>
    <message>
        <source>Nothing visible to merge</source>
        <translation>結合する表示中のレイヤーがありません</translation>
    </message>
    <message>
        <source>Target layer pixels are locked. Unlock image pixels to merge down.</source>
        <translation>結合先のレイヤーのピクセルがロックされています。結合するには画像ピクセルのロックを解除してください。</translation>
    </message>
    <message>
        <source>Not enough memory to merge down.</source>
        <translation>メモリが不足しているため、下のレイヤーと結合できません。</translation>
    </message>
    <message>
        <source>Merge down</source>
        <translation>下のレイヤーと結合</translation>
    </message>
    <message>
        <source>Merged layer down</source>
        <translation>下のレイヤーと結合しました</translation>
    </message>
    <message>
        <source>Merged layers down</source>
        <translation>レイヤーを下のレイヤーと結合しました</translation>
    </message>
    <message>
        <source>Not enough memory to merge the visible layers.</source>
        <translation>メモリが不足しているため、表示レイヤーを結合できません。</translation>
    </message>
    <message>
        <source>Merge Visible supports documents of 8-bit layers only.</source>
        <translation>表示レイヤーの結合は 8 bit レイヤーのドキュメントのみに対応しています。</translation>
    </message>
    <message>
        <source>Merge visible</source>
        <translation>表示レイヤーを結合</translation>
    </message>
    <message>
        <source>Merged Visible</source>
        <translation>結合 (表示レイヤー)</translation>
    </message>
    <message>
        <source>Merged visible layers to a new layer</source>
        <translation>表示レイヤーを新規レイヤーに結合しました</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>表示/非表示</translation>
    </message>
    <message>
        <source>Lock layer</source>
        <translation>レイヤーをロック</translation>
    </message>
    <message>
        <source>Layer lock enabled</source>
        <translation>レイヤーのロックを有効にしました</translation>
    </message>
    <message>
        <source>Layer lock disabled</source>
        <translation>レイヤーのロックを無効にしました</translation>
    </message>
    <message>
        <source>Layer locked</source>
        <translation>レイヤーをロックしました</translation>
    </message>
    <message>
        <source>Layer unlocked</source>
        <translation>レイヤーのロックを解除しました</translation>
    </message>
    <message>
        <source>Fill Opacity</source>
        <translation>塗りの不透明度</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Blend mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Create Clipping Mask needs a pixel layer below</source>
        <translation>クリッピングマスクを作成するには、下にピクセルレイヤーが必要です</translation>
    </message>
    <message>
        <source>Release clipping mask</source>
        <translation>クリッピングマスクを解除</translation>
    </message>
    <message>
        <source>Create clipping mask</source>
        <translation>クリッピングマスクを作成</translation>
    </message>
    <message>
        <source>Clipping mask released</source>
        <translation>クリッピングマスクを解除しました</translation>
    </message>
    <message>
        <source>Clipping mask created</source>
        <translation>クリッピングマスクを作成しました</translation>
    </message>
    <message>
        <source>No rasterizable layers selected</source>
        <translation>ラスタライズできるレイヤーが選択されていません</translation>
    </message>
    <message>
        <source>Rasterize layer</source>
        <translation>レイヤーをラスタライズ</translation>
    </message>
    <message>
        <source>Rasterize layers</source>
        <translation>レイヤーをラスタライズ</translation>
    </message>
    <message>
        <source>Rasterized layer</source>
        <translation>レイヤーをラスタライズしました</translation>
    </message>
    <message>
        <source>Rasterized layers</source>
        <translation>レイヤーをラスタライズしました</translation>
    </message>
    <message>
        <source>No layer styles to rasterize</source>
        <translation>ラスタライズするレイヤースタイルがありません</translation>
    </message>
    <message>
        <source>Rasterize layer style</source>
        <translation>レイヤースタイルをラスタライズ</translation>
    </message>
    <message>
        <source>Rasterize layer styles</source>
        <translation>レイヤースタイルをラスタライズ</translation>
    </message>
    <message>
        <source>Rasterized layer style</source>
        <translation>レイヤースタイルをラスタライズしました</translation>
    </message>
    <message>
        <source>Rasterized layer styles</source>
        <translation>レイヤースタイルをラスタライズしました</translation>
    </message>
    <message>
        <source>Delete layer</source>
        <translation>レイヤーを削除</translation>
    </message>
    <message>
        <source>Move layer</source>
        <translation>レイヤーを移動</translation>
    </message>
    <message>
        <source>&quot;%1&quot; will open as a new image when the Layer Style dialog closes</source>
        <translation>レイヤースタイルダイアログを閉じると、「%1」が新しい画像として開きます</translation>
    </message>
    <message>
        <source>Layer style</source>
        <translation>レイヤースタイル</translation>
    </message>
    <message>
        <source>Updated layer style</source>
        <translation>レイヤースタイルを更新しました</translation>
    </message>
    <message>
        <source>Copy layer style</source>
        <translation>レイヤースタイルをコピー</translation>
    </message>
    <message>
        <source>Copied layer style</source>
        <translation>レイヤースタイルをコピーしました</translation>
    </message>
    <message>
        <source>Paste layer style</source>
        <translation>レイヤースタイルをペースト</translation>
    </message>
    <message>
        <source>Pasted layer style to %1 layer(s)</source>
        <translation>%1 個のレイヤーにレイヤースタイルをペーストしました</translation>
    </message>
    <message>
        <source>Delete layer style</source>
        <translation>レイヤースタイルを削除</translation>
    </message>
    <message>
        <source>Deleted layer style from %1 layer(s)</source>
        <translation>%1 個のレイヤーからレイヤースタイルを削除しました</translation>
    </message>
    <message>
        <source>Nothing visible to cut to a new layer</source>
        <translation>新規レイヤーにカットできる表示部分がありません</translation>
    </message>
    <message>
        <source>Nothing visible to copy to a new layer</source>
        <translation>新規レイヤーにコピーできる表示部分がありません</translation>
    </message>
    <message>
        <source>Layer via cut</source>
        <translation>カットしたレイヤー</translation>
    </message>
    <message>
        <source>Layer via copy</source>
        <translation>コピーしたレイヤー</translation>
    </message>
    <message>
        <source>Layer Via Cut</source>
        <translation>カットしたレイヤー</translation>
    </message>
    <message>
        <source>Layer Via Copy</source>
        <translation>コピーしたレイヤー</translation>
    </message>
    <message>
        <source>Cut selection to a new layer</source>
        <translation>選択範囲を新規レイヤーにカットしました</translation>
    </message>
    <message>
        <source>Copied selection to a new layer</source>
        <translation>選択範囲を新規レイヤーにコピーしました</translation>
    </message>
    <message>
        <source>This document has reached the Photoshop channel limit</source>
        <translation>このドキュメントは Photoshop のチャンネル数の上限に達しています</translation>
    </message>
    <message>
        <source>Save selection as channel</source>
        <translation>選択範囲をチャンネルとして保存</translation>
    </message>
    <message>
        <source>New channel</source>
        <translation>新規チャンネル</translation>
    </message>
    <message>
        <source>Saved selection as %1</source>
        <translation>選択範囲を %1 として保存しました</translation>
    </message>
    <message>
        <source>Created channel %1</source>
        <translation>チャンネル %1 を作成しました</translation>
    </message>
    <message>
        <source>Save Selection as Channel</source>
        <translation>選択範囲をチャンネルとして保存</translation>
    </message>
    <message>
        <source>New Channel</source>
        <translation>新規チャンネル</translation>
    </message>
    <message>
        <source>Load channel as selection</source>
        <translation>チャンネルを選択範囲として読み込む</translation>
    </message>
    <message>
        <source>Loaded %1 as selection</source>
        <translation>%1 を選択範囲として読み込みました</translation>
    </message>
    <message>
        <source>Rename Channel</source>
        <translation>チャンネル名を変更</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>Rename channel</source>
        <translation>チャンネル名を変更</translation>
    </message>
    <message>
        <source>Renamed channel to %1</source>
        <translation>チャンネル名を %1 に変更しました</translation>
    </message>
    <message>
        <source>Invert channel</source>
        <translation>チャンネルを反転</translation>
    </message>
    <message>
        <source>Inverted channel</source>
        <translation>チャンネルを反転しました</translation>
    </message>
    <message>
        <source>Delete channel</source>
        <translation>チャンネルを削除</translation>
    </message>
    <message>
        <source>Deleted channel %1</source>
        <translation>チャンネル %1 を削除しました</translation>
    </message>
    <message>
        <source>Reorder channels</source>
        <translation>チャンネルの順序を変更</translation>
    </message>
    <message>
        <source>Reordered channels</source>
        <translation>チャンネルの順序を変更しました</translation>
    </message>
    <message>
        <source>Editing layer pixels</source>
        <translation>レイヤーのピクセルを編集中</translation>
    </message>
    <message>
        <source>Exited Quick Mask mode</source>
        <translation>クイックマスクモードを終了しました</translation>
    </message>
    <message>
        <source>Entered Quick Mask mode</source>
        <translation>クイックマスクモードに切り替えました</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 を開いています...</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>%1 を開いています</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>開けませんでした</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 を開きました</translation>
    </message>
    <message numerus="yes">
        <source> (+%n more import note(s))</source>
        <translation>
            <numerusform> (ほか %n 件の読み込みに関する注意)</numerusform>
        </translation>
    </message>
    <message>
        <source>Opened %1. %2</source>
        <translation>%1 を開きました。%2</translation>
    </message>
    <message>
        <source>Clear Recent Files</source>
        <translation>最近使用したファイルをクリア</translation>
    </message>
    <message>
        <source>Clear Recent Folders</source>
        <translation>最近使用したフォルダーをクリア</translation>
    </message>
    <message>
        <source>
Folder with %1 layers%2</source>
        <translation>
%1 個のレイヤーを含むフォルダー%2</translation>
    </message>
    <message>
        <source>
Collapsed</source>
        <translation>
折りたたみ</translation>
    </message>
    <message>
        <source>%1
%2% opacity%3%4%5%6%7%8</source>
        <translation>%1
不透明度 %2%%3%4%5%6%7%8</translation>
    </message>
    <message>
        <source>
Hidden by parent folder</source>
        <translation>
親フォルダーにより非表示</translation>
    </message>
    <message>
        <source>
Locked</source>
        <translation>
ロック</translation>
    </message>
    <message>
        <source>
Transparent pixels locked</source>
        <translation>
透明ピクセルをロック</translation>
    </message>
    <message>
        <source>
Layer mask</source>
        <translation>
レイヤーマスク</translation>
    </message>
    <message>
        <source>
Clipped to the layer below</source>
        <translation>
下のレイヤーにクリップ</translation>
    </message>
    <message>
        <source>mask</source>
        <translation>マスク</translation>
    </message>
    <message>
        <source>clipped</source>
        <translation>クリップ</translation>
    </message>
    <message>
        <source>Layer visible. Click to hide.</source>
        <translation>レイヤーは表示されています。クリックすると非表示にします。</translation>
    </message>
    <message>
        <source>Layer hidden. Click to show.</source>
        <translation>レイヤーは非表示です。クリックすると表示します。</translation>
    </message>
    <message>
        <source>Layer and mask are linked. Click to unlink.</source>
        <translation>レイヤーとマスクはリンクされています。クリックするとリンクを解除します。</translation>
    </message>
    <message>
        <source>Layer and mask are unlinked. Click to link.</source>
        <translation>レイヤーとマスクはリンクされていません。クリックするとリンクします。</translation>
    </message>
    <message>
        <source>Folder layer</source>
        <translation>フォルダーレイヤー</translation>
    </message>
    <message>
        <source>Adjustment Layer</source>
        <translation>調整レイヤー</translation>
    </message>
    <message>
        <source>Text layer</source>
        <translation>テキストレイヤー</translation>
    </message>
    <message>
        <source>Layer pixels. Click to edit them instead of the mask.</source>
        <translation>レイヤーのピクセルです。クリックするとマスクではなくピクセルを編集します。</translation>
    </message>
    <message>
        <source>Layer thumbnail</source>
        <translation>レイヤーのサムネール</translation>
    </message>
    <message>
        <source>Clipped to the layer below. Click to release.</source>
        <translation>下のレイヤーにクリップされています。クリックすると解除します。</translation>
    </message>
    <message>
        <source>Folder is empty</source>
        <translation>フォルダーは空です</translation>
    </message>
    <message>
        <source>Collapse folder</source>
        <translation>フォルダーを折りたたむ</translation>
    </message>
    <message>
        <source>Expand folder</source>
        <translation>フォルダーを展開</translation>
    </message>
    <message>
        <source>Layer mask. Click to edit it with the paint tools, Alt-click to view it, Shift-click to disable it.</source>
        <translation>レイヤーマスクです。クリックするとペイントツールで編集、Alt キーを押しながらクリックで表示、Shift キーを押しながらクリックで無効にします。</translation>
    </message>
    <message>
        <source>Layer styles. Click to edit them.</source>
        <translation>レイヤースタイルです。クリックすると編集します。</translation>
    </message>
    <message>
        <source>Linked smart object. Click to open the linked file.</source>
        <translation>リンクされたスマートオブジェクトです。クリックするとリンクファイルを開きます。</translation>
    </message>
    <message>
        <source>Smart object. Click to edit its contents.</source>
        <translation>スマートオブジェクトです。クリックすると内容を編集します。</translation>
    </message>
    <message>
        <source>%1 by folder</source>
        <translation>%1 (フォルダーによる)</translation>
    </message>
    <message>
        <source>This Smart Filter stack contains unsupported Photoshop data. Velmor preserves it unchanged, so the controls are disabled.</source>
        <translation>このスマートフィルターには未対応の Photoshop データが含まれています。Velmor はそれを変更せずに保持するため、コントロールは無効になっています。</translation>
    </message>
    <message>
        <source>This Smart Object is preview-locked. Its Smart Filters are preserved unchanged.</source>
        <translation>このスマートオブジェクトはプレビューがロックされています。スマートフィルターは変更されずに保持されます。</translation>
    </message>
    <message>
        <source>Gaussian Blur</source>
        <translation>ぼかし (ガウス)</translation>
    </message>
    <message>
        <source> (%1 px)</source>
        <translation> (%1 px)</translation>
    </message>
    <message>
        <source>High Pass</source>
        <translation>ハイパス</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>明るさの中間値</translation>
    </message>
    <message>
        <source>Dust &amp; Scratches</source>
        <translation>ダスト＆スクラッチ</translation>
    </message>
    <message>
        <source> (Radius %1 px, Threshold %2)</source>
        <translation> (半径 %1 px、しきい値 %2)</translation>
    </message>
    <message>
        <source>Surface Blur</source>
        <translation>ぼかし (表面)</translation>
    </message>
    <message>
        <source>Unsupported Smart Filter</source>
        <translation>未対応のスマートフィルター</translation>
    </message>
    <message>
        <source>Smart Filters visible. Click to hide.</source>
        <translation>スマートフィルターは表示されています。クリックすると非表示にします。</translation>
    </message>
    <message>
        <source>Smart Filters hidden. Click to show.</source>
        <translation>スマートフィルターは非表示です。クリックすると表示します。</translation>
    </message>
    <message>
        <source>Smart Filters</source>
        <translation>スマートフィルター</translation>
    </message>
    <message>
        <source>Shared Smart Filter mask. Click to edit it, Ctrl-click to load it as a selection, Alt-click to view it, or Shift-click to disable it.</source>
        <translation>共有スマートフィルターマスクです。クリックで編集、Ctrl キーを押しながらクリックで選択範囲として読み込み、Alt キーを押しながらクリックで表示、Shift キーを押しながらクリックで無効にします。</translation>
    </message>
    <message>
        <source>Smart Filter visible. Click to hide.</source>
        <translation>スマートフィルターは表示されています。クリックすると非表示にします。</translation>
    </message>
    <message>
        <source>Smart Filter hidden. Click to show.</source>
        <translation>スマートフィルターは非表示です。クリックすると表示します。</translation>
    </message>
    <message>
        <source>Edit Smart Filter</source>
        <translation>スマートフィルターを編集</translation>
    </message>
    <message>
        <source>Smart Filter actions</source>
        <translation>スマートフィルターの操作</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Supported Files</source>
        <translation>対応ファイル</translation>
    </message>
    <message>
        <source>Photoshop Documents</source>
        <translation>Photoshop ドキュメント</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>Recent Files %1-%2</source>
        <translation>最近使用したファイル %1-%2</translation>
    </message>
    <message>
        <source>Recent Folders %1-%2</source>
        <translation>最近使用したフォルダー %1-%2</translation>
    </message>
    <message>
        <source>Folder %1</source>
        <translation>フォルダー %1</translation>
    </message>
    <message>
        <source>Text: %1</source>
        <translation>テキスト: %1</translation>
    </message>
    <message>
        <source>Open pattern as image</source>
        <translation>パターンを画像として開く</translation>
    </message>
    <message>
        <source>Opened pattern &quot;%1&quot; as a new image</source>
        <translation>パターン「%1」を新しい画像として開きました</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>レッド</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>グリーン</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>ブルー</translation>
    </message>
    <message>
        <source>Quick Mask</source>
        <translation>クイックマスク</translation>
    </message>
    <message>
        <source>Composite</source>
        <translation>合成</translation>
    </message>
    <message>
        <source>Showing composite</source>
        <translation>合成を表示しています</translation>
    </message>
    <message>
        <source>Previewing Red channel (read-only)</source>
        <translation>レッドチャンネルをプレビューしています (読み取り専用)</translation>
    </message>
    <message>
        <source>Previewing Green channel (read-only)</source>
        <translation>グリーンチャンネルをプレビューしています (読み取り専用)</translation>
    </message>
    <message>
        <source>Previewing Blue channel (read-only)</source>
        <translation>ブルーチャンネルをプレビューしています (読み取り専用)</translation>
    </message>
    <message>
        <source>Showing channel overlay: %1</source>
        <translation>チャンネルのオーバーレイを表示しています: %1</translation>
    </message>
    <message>
        <source>Editing channel: %1</source>
        <translation>チャンネルを編集中: %1</translation>
    </message>
    <message>
        <source>Previewing spot channel (read-only): %1</source>
        <translation>スポットチャンネルをプレビューしています (読み取り専用): %1</translation>
    </message>
    <message>
        <source>Editing Quick Mask</source>
        <translation>クイックマスクを編集中</translation>
    </message>
    <message>
        <source>Editing Quick Mask (click to exit)</source>
        <translation>クイックマスクを編集中 (クリックで終了)</translation>
    </message>
    <message>
        <source>Paint white to select, black to mask, or gray for partial selection.</source>
        <translation>白で描画すると選択、黒でマスク、グレーで部分的な選択になります。</translation>
    </message>
    <message>
        <source>Editing layer mask (click to exit)</source>
        <translation>レイヤーマスクを編集中 (クリックで終了)</translation>
    </message>
    <message>
        <source>Paint tools are editing the layer mask. Click to edit the layer pixels again.</source>
        <translation>ペイントツールでレイヤーマスクを編集しています。クリックするとレイヤーのピクセルの編集に戻ります。</translation>
    </message>
    <message>
        <source>Editing Smart Filter mask (click to exit)</source>
        <translation>スマートフィルターマスクを編集中 (クリックで終了)</translation>
    </message>
    <message>
        <source>Paint tools are editing the shared Smart Filter mask. Click to edit the layer pixels again.</source>
        <translation>ペイントツールで共有スマートフィルターマスクを編集しています。クリックするとレイヤーのピクセルの編集に戻ります。</translation>
    </message>
    <message>
        <source>Click to return to the composite image.</source>
        <translation>クリックすると合成画像に戻ります。</translation>
    </message>
    <message>
        <source>Viewing channel: %1 (click to exit)</source>
        <translation>チャンネルを表示中: %1 (クリックで終了)</translation>
    </message>
    <message>
        <source>Editing channel: %1 (click to exit)</source>
        <translation>チャンネルを編集中: %1 (クリックで終了)</translation>
    </message>
    <message>
        <source>Load Channel as Selection</source>
        <translation>チャンネルを選択範囲として読み込む</translation>
    </message>
    <message>
        <source>Invert Channel</source>
        <translation>チャンネルを反転</translation>
    </message>
    <message>
        <source>Delete Channel</source>
        <translation>チャンネルを削除</translation>
    </message>
    <message>
        <source>Cut custom color %1</source>
        <translation>カスタムカラー %1 をカットしました</translation>
    </message>
    <message>
        <source>Copied color %1</source>
        <translation>カラー %1 をコピーしました</translation>
    </message>
    <message>
        <source>Select a layer to cut</source>
        <translation>カットするレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Selected layers are hidden or not editable; nothing cut</source>
        <translation>選択したレイヤーは非表示か編集できないため、何もカットしませんでした</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>カット</translation>
    </message>
    <message>
        <source>Not enough memory to cut the selection.</source>
        <translation>メモリが不足しているため、選択範囲をカットできません。</translation>
    </message>
    <message>
        <source>Cut %1 layer(s)</source>
        <translation>%1 個のレイヤーをカットしました</translation>
    </message>
    <message>
        <source>Not enough memory to copy the selection.</source>
        <translation>メモリが不足しているため、選択範囲をコピーできません。</translation>
    </message>
    <message>
        <source>Select a layer to copy</source>
        <translation>コピーするレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copied %1 layer(s)</source>
        <translation>%1 個のレイヤーをコピーしました</translation>
    </message>
    <message>
        <source>Selected layers are hidden or not editable; nothing copied</source>
        <translation>選択したレイヤーは非表示か編集できないため、何もコピーしませんでした</translation>
    </message>
    <message>
        <source>Nothing to copy</source>
        <translation>コピーするものがありません</translation>
    </message>
    <message>
        <source>Copied %1 layer(s), %2 x %3 px</source>
        <translation>%1 個のレイヤーをコピーしました (%2 x %3 px)</translation>
    </message>
    <message>
        <source>Not enough memory to copy the merged image.</source>
        <translation>メモリが不足しているため、結合した画像をコピーできません。</translation>
    </message>
    <message>
        <source>Copy merged</source>
        <translation>結合部分をコピー</translation>
    </message>
    <message>
        <source>Copied merged %1 x %2 px</source>
        <translation>結合部分 %1 x %2 px をコピーしました</translation>
    </message>
    <message>
        <source>Pasted color %1</source>
        <translation>カラー %1 をペーストしました</translation>
    </message>
    <message>
        <source>The clipboard does not contain a color</source>
        <translation>クリップボードにカラーがありません</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>Pasted %1 layer(s)</source>
        <translation>%1 個のレイヤーをペーストしました</translation>
    </message>
    <message>
        <source>Clipboard does not contain an image</source>
        <translation>クリップボードに画像がありません</translation>
    </message>
    <message>
        <source>Not enough memory to paste the image.</source>
        <translation>メモリが不足しているため、画像をペーストできません。</translation>
    </message>
    <message>
        <source>Pasted as new layer</source>
        <translation>新規レイヤーとしてペーストしました</translation>
    </message>
    <message>
        <source>This channel is read-only</source>
        <translation>このチャンネルは読み取り専用です</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>塗りつぶし</translation>
    </message>
    <message>
        <source>Filled Smart Filter mask</source>
        <translation>スマートフィルターマスクを塗りつぶしました</translation>
    </message>
    <message>
        <source>Filled channel</source>
        <translation>チャンネルを塗りつぶしました</translation>
    </message>
    <message>
        <source>Filled layer mask</source>
        <translation>レイヤーマスクを塗りつぶしました</translation>
    </message>
    <message>
        <source>Not enough memory to fill the mask.</source>
        <translation>メモリが不足しているため、マスクを塗りつぶせません。</translation>
    </message>
    <message>
        <source>Text and Smart Object pixels cannot be filled. Rasterize the layer first.</source>
        <translation>テキストとスマートオブジェクトのピクセルは塗りつぶせません。先にレイヤーをラスタライズしてください。</translation>
    </message>
    <message>
        <source>Not enough memory to fill the layers.</source>
        <translation>メモリが不足しているため、レイヤーを塗りつぶせません。</translation>
    </message>
    <message>
        <source>Clear Quick Mask</source>
        <translation>クイックマスクを消去</translation>
    </message>
    <message>
        <source>Clear Smart Filter mask</source>
        <translation>スマートフィルターマスクを消去</translation>
    </message>
    <message>
        <source>Cleared Smart Filter mask</source>
        <translation>スマートフィルターマスクを消去しました</translation>
    </message>
    <message>
        <source>Clear channel</source>
        <translation>チャンネルを消去</translation>
    </message>
    <message>
        <source>Clear layer mask</source>
        <translation>レイヤーマスクを消去</translation>
    </message>
    <message>
        <source>Cleared channel</source>
        <translation>チャンネルを消去しました</translation>
    </message>
    <message>
        <source>Cleared layer mask</source>
        <translation>レイヤーマスクを消去しました</translation>
    </message>
    <message>
        <source>Not enough memory to clear the mask.</source>
        <translation>メモリが不足しているため、マスクを消去できません。</translation>
    </message>
    <message>
        <source>Clearing...</source>
        <translation>消去しています...</translation>
    </message>
    <message>
        <source>Clearing</source>
        <translation>消去中</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>Not enough memory to clear the layers.</source>
        <translation>メモリが不足しているため、レイヤーを消去できません。</translation>
    </message>
    <message>
        <source>Deleted layer</source>
        <translation>レイヤーを削除しました</translation>
    </message>
    <message>
        <source>Deleted %1 layers</source>
        <translation>%1 個のレイヤーを削除しました</translation>
    </message>
    <message>
        <source>Nothing to clear</source>
        <translation>消去するものがありません</translation>
    </message>
    <message>
        <source>Text and smart object layers can&apos;t be cleared. Deselect first, then Delete removes the layer.</source>
        <translation>テキストレイヤーとスマートオブジェクトレイヤーは消去できません。選択を解除してから Delete キーを押すとレイヤーを削除します。</translation>
    </message>
    <message>
        <source>Make a selection before stroking</source>
        <translation>境界線を描く前に選択範囲を作成してください</translation>
    </message>
    <message>
        <source>Select an editable pixel layer first</source>
        <translation>まず編集可能なピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Stroke selection</source>
        <translation>選択範囲の境界線を描く</translation>
    </message>
    <message>
        <source>Not enough memory to stroke the selection.</source>
        <translation>メモリが不足しているため、選択範囲の境界線を描けません。</translation>
    </message>
    <message>
        <source>Stroked selection</source>
        <translation>選択範囲の境界線を描きました</translation>
    </message>
    <message>
        <source>Layer position is locked.</source>
        <translation>レイヤーの位置はロックされています。</translation>
    </message>
    <message>
        <source>Select a pixel layer to transform</source>
        <translation>変形するピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Select a pixel layer to warp</source>
        <translation>ワープするピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Use Free Transform or rasterize Smart Objects before flipping</source>
        <translation>反転する前に、自由変形を使うかスマートオブジェクトをラスタライズしてください</translation>
    </message>
    <message>
        <source>Flip horizontal</source>
        <translation>左右に反転</translation>
    </message>
    <message>
        <source>Flip vertical</source>
        <translation>上下に反転</translation>
    </message>
    <message>
        <source>Not enough memory to flip the layers.</source>
        <translation>メモリが不足しているため、レイヤーを反転できません。</translation>
    </message>
    <message>
        <source>Make a rectangular selection before cropping</source>
        <translation>切り抜く前に長方形の選択範囲を作成してください</translation>
    </message>
    <message>
        <source>Rasterize Smart Objects before changing document geometry</source>
        <translation>ドキュメントのサイズや向きを変える前に、スマートオブジェクトをラスタライズしてください</translation>
    </message>
    <message>
        <source>Not enough memory to crop the document.</source>
        <translation>メモリが不足しているため、ドキュメントを切り抜けません。</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>切り抜き</translation>
    </message>
    <message>
        <source>Cropped to selection</source>
        <translation>選択範囲で切り抜きました</translation>
    </message>
    <message>
        <source>Rotate canvas</source>
        <translation>カンバスを回転</translation>
    </message>
    <message>
        <source>Not enough memory to rotate the document.</source>
        <translation>メモリが不足しているため、ドキュメントを回転できません。</translation>
    </message>
    <message>
        <source>Rotated canvas clockwise</source>
        <translation>カンバスを時計回りに回転しました</translation>
    </message>
    <message>
        <source>Rotated canvas counterclockwise</source>
        <translation>カンバスを反時計回りに回転しました</translation>
    </message>
    <message>
        <source>Warp Text...</source>
        <translation>ワープテキスト...</translation>
    </message>
    <message>
        <source>Make a selection before contracting</source>
        <translation>縮小する前に選択範囲を作成してください</translation>
    </message>
    <message>
        <source>Contract Selection</source>
        <translation>選択範囲を縮小</translation>
    </message>
    <message>
        <source>Contract by</source>
        <translation>縮小量</translation>
    </message>
    <message>
        <source>Make a selection before selecting a border</source>
        <translation>境界線を選択する前に選択範囲を作成してください</translation>
    </message>
    <message>
        <source>Border Selection</source>
        <translation>選択範囲の境界線</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Make a selection before expanding</source>
        <translation>拡大する前に選択範囲を作成してください</translation>
    </message>
    <message>
        <source>Expand Selection</source>
        <translation>選択範囲を拡大</translation>
    </message>
    <message>
        <source>Expand by</source>
        <translation>拡大量</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>History</source>
        <translation>ヒストリー</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>プロパティ</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2</source>
        <translation>「%1」を開けませんでした: %2</translation>
    </message>
    <message>
        <source>Finish the open dialog before editing the document</source>
        <translation>ドキュメントを編集する前に、開いているダイアログを閉じてください</translation>
    </message>
    <message>
        <source>New Guide</source>
        <translation>新規ガイド</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直方向</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平方向</translation>
    </message>
    <message>
        <source>Orientation:</source>
        <translation>方向:</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置:</translation>
    </message>
    <message>
        <source>New Guide Layout</source>
        <translation>新規ガイドレイアウト</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>列:</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>行:</translation>
    </message>
    <message>
        <source>Clear existing guides</source>
        <translation>既存のガイドを消去</translation>
    </message>
    <message>
        <source>Picked color %1, %2, %3 (%4)</source>
        <translation>カラー %1, %2, %3 (%4) を取得しました</translation>
    </message>
    <message>
        <source>Could not rebuild the Smart Filter preview and cache</source>
        <translation>スマートフィルターのプレビューとキャッシュを再構築できませんでした</translation>
    </message>
    <message>
        <source>New document</source>
        <translation>新規ドキュメント</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>ツールパレット</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>FG</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>BG</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Auto-Select</source>
        <translation>自動選択</translation>
    </message>
    <message>
        <source>Show Transform Controls</source>
        <translation>変形コントロールを表示</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>調整あり</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>逆方向</translation>
    </message>
    <message>
        <source>Edit Stops...</source>
        <translation>分岐点を編集...</translation>
    </message>
    <message>
        <source>Contiguous</source>
        <translation>隣接</translation>
    </message>
    <message>
        <source>Sample All Layers</source>
        <translation>全レイヤーを対象</translation>
    </message>
    <message>
        <source>Enhance Edge</source>
        <translation>エッジを強調</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>L</source>
        <translation>左</translation>
    </message>
    <message>
        <source>C</source>
        <translation>中</translation>
    </message>
    <message>
        <source>R</source>
        <translation>右</translation>
    </message>
    <message>
        <source>I&amp;mport</source>
        <translation>読み込み(&amp;M)</translation>
    </message>
    <message>
        <source>From &amp;Scanner...</source>
        <translation>スキャナーから(&amp;S)...</translation>
    </message>
    <message>
        <source>Sprite Sheet to &amp;Layers...</source>
        <translation>スプライトシートをレイヤーに(&amp;L)...</translation>
    </message>
    <message>
        <source>Place &amp;Embedded...</source>
        <translation>埋め込みを配置(&amp;E)...</translation>
    </message>
    <message>
        <source>Export Layers as Sprite S&amp;heet...</source>
        <translation>レイヤーをスプライトシートとして書き出し(&amp;H)...</translation>
    </message>
    <message>
        <source>&amp;RGB Color</source>
        <translation>RGB カラー(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Indexed (Palette)...</source>
        <translation>インデックスカラー (パレット)(&amp;I)...</translation>
    </message>
    <message>
        <source>Snap &amp;Layer to Palette</source>
        <translation>レイヤーをパレットにスナップ(&amp;L)</translation>
    </message>
    <message>
        <source>Snap Image to &amp;Palette</source>
        <translation>画像をパレットにスナップ(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Desaturate</source>
        <translation>彩度を下げる(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Threshold</source>
        <translation>2 階調化(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Posterize</source>
        <translation>ポスタリゼーション(&amp;P)</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <translation>スマートオブジェクト</translation>
    </message>
    <message>
        <source>Convert to Smart Object</source>
        <translation>スマートオブジェクトに変換</translation>
    </message>
    <message>
        <source>Edit Smart Object Contents</source>
        <translation>スマートオブジェクトの内容を編集</translation>
    </message>
    <message>
        <source>Replace Smart Object Contents...</source>
        <translation>スマートオブジェクトの内容を置き換え...</translation>
    </message>
    <message>
        <source>Update Smart Object Content</source>
        <translation>スマートオブジェクトの内容を更新</translation>
    </message>
    <message>
        <source>Relink to File...</source>
        <translation>ファイルに再リンク...</translation>
    </message>
    <message>
        <source>Embed Linked Smart Object</source>
        <translation>リンクされたスマートオブジェクトを埋め込む</translation>
    </message>
    <message>
        <source>Export Smart Object Contents...</source>
        <translation>スマートオブジェクトの内容を書き出し...</translation>
    </message>
    <message>
        <source>New Smart Object via Copy</source>
        <translation>コピーで新規スマートオブジェクト</translation>
    </message>
    <message>
        <source>Convert to Normal Layer (Rasterize)</source>
        <translation>通常レイヤーに変換 (ラスタライズ)</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>背景を塗りつぶし</translation>
    </message>
    <message>
        <source>Scan Legacy Photoshop Plug-ins</source>
        <translation>旧 Photoshop プラグインをスキャン</translation>
    </message>
    <message>
        <source>Photoshop Plug-ins (*.8bf *.8bi *.8li);;All Files (*.*)</source>
        <translation>Photoshop プラグイン (*.8bf *.8bi *.8li);;すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>Filters are unavailable while viewing a document channel</source>
        <translation>ドキュメントのチャンネルを表示中は、フィルターを使用できません</translation>
    </message>
    <message>
        <source>Legacy Photoshop Plug-in</source>
        <translation>旧 Photoshop プラグイン</translation>
    </message>
    <message>
        <source>%1 was scanned and is available, but this build only has compatibility shims for the bundled Greyscale and White to Transparent test filters. A full 8BF host still needs the out-of-process Photoshop SDK adapter.</source>
        <translation>%1 はスキャン済みで使用できますが、このビルドには同梱の Greyscale と White to Transparent のテストフィルター用の互換シムしかありません。8BF を完全に実行するには、プロセス外で動く Photoshop SDK アダプターが必要です。</translation>
    </message>
    <message>
        <source>Applied %1</source>
        <translation>%1を適用しました</translation>
    </message>
    <message>
        <source>%1 plug-in action(s) available under Plug-ins &gt; Legacy Photoshop Plug-ins.

%2</source>
        <translation>「プラグイン」&gt;「旧 Photoshop プラグイン」で %1 個のプラグイン操作を使用できます。

%2</translation>
    </message>
    <message>
        <source>%1: %2 (%3, %4)</source>
        <translation>%1: %2 (%3、%4)</translation>
    </message>
    <message>
        <source>Select a pixel layer before running the plug-in</source>
        <translation>プラグインを実行する前に、ピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Select an editable 8-bit pixel layer before running the plug-in</source>
        <translation>プラグインを実行する前に、編集可能な 8 bit ピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Layer transparency is locked, so White to Transparent cannot change it.</source>
        <translation>レイヤーの透明部分がロックされているため、White to Transparent で変更できません。</translation>
    </message>
    <message>
        <source>The command failed unexpectedly.</source>
        <translation>コマンドが予期せず失敗しました。</translation>
    </message>
    <message>
        <source>1280 x 720 (HD)</source>
        <translation>1280 x 720 (HD)</translation>
    </message>
    <message>
        <source>1366 x 768</source>
        <translation>1366 x 768</translation>
    </message>
    <message>
        <source>1600 x 900</source>
        <translation>1600 x 900</translation>
    </message>
    <message>
        <source>1920 x 1080 (Full HD)</source>
        <translation>1920 x 1080 (フル HD)</translation>
    </message>
    <message>
        <source>2560 x 1440 (QHD)</source>
        <translation>2560 x 1440 (QHD)</translation>
    </message>
    <message>
        <source>3840 x 2160 (4K UHD)</source>
        <translation>3840 x 2160 (4K UHD)</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>パレット</translation>
    </message>
    <message>
        <source>When enabled, opening a file shows the PSD compatibility report and an Import Notes popup. When disabled, import notes appear only in the status bar.</source>
        <translation>オンにすると、ファイルを開いたときに PSD 互換性レポートと読み込みに関する注意のポップアップを表示します。オフにすると、読み込みに関する注意はステータスバーにのみ表示されます。</translation>
    </message>
    <message>
        <source>When disabled, camera raw files open immediately with neutral develop settings (as-shot white balance, no adjustments).</source>
        <translation>オフにすると、Camera Raw ファイルはニュートラルな現像設定 (撮影時のホワイトバランス、補正なし) ですぐに開きます。</translation>
    </message>
    <message>
        <source>Ask every time</source>
        <translation>毎回確認する</translation>
    </message>
    <message>
        <source>Always use the palette</source>
        <translation>常にパレットを使用</translation>
    </message>
    <message>
        <source>Always edit as RGB</source>
        <translation>常に RGB として編集</translation>
    </message>
    <message>
        <source>Opening indexed images:</source>
        <translation>インデックスカラー画像を開くとき:</translation>
    </message>
    <message>
        <source>Development</source>
        <translation>開発</translation>
    </message>
    <message>
        <source>The profiling stress test builds a large scripted scene to measure rendering performance. It closes all open documents and takes several minutes. Primarily a development tool.</source>
        <translation>プロファイル用のストレステストは、描画性能を測るために大きなスクリプトのシーンを作成します。開いているドキュメントはすべて閉じられ、数分かかります。主に開発用のツールです。</translation>
    </message>
    <message>
        <source>Quick (1024 px)</source>
        <translation>クイック (1024 px)</translation>
    </message>
    <message>
        <source>Small (2048 px)</source>
        <translation>小 (2048 px)</translation>
    </message>
    <message>
        <source>Standard (4096 px)</source>
        <translation>標準 (4096 px)</translation>
    </message>
    <message>
        <source>Huge (8192 px, needs lots of RAM)</source>
        <translation>特大 (8192 px、大量のメモリが必要)</translation>
    </message>
    <message>
        <source>Stress test size:</source>
        <translation>ストレステストのサイズ:</translation>
    </message>
    <message>
        <source>Run Profiling Stress Test...</source>
        <translation>プロファイル用のストレステストを実行...</translation>
    </message>
    <message>
        <source>Minimum size:</source>
        <translation>最小サイズ:</translation>
    </message>
    <message>
        <source>Minimum opacity:</source>
        <translation>最小不透明度:</translation>
    </message>
    <message>
        <source>Also applies to a pen button set to Scroll. Hold Ctrl or Shift while scrolling to pan.</source>
        <translation>スクロールに設定したペンボタンにも適用されます。Ctrl キーまたは Shift キーを押しながらスクロールするとパンします。</translation>
    </message>
    <message>
        <source>Upper pen button:</source>
        <translation>上のペンボタン:</translation>
    </message>
    <message>
        <source>Lower pen button:</source>
        <translation>下のペンボタン:</translation>
    </message>
    <message>
        <source>Set the pen buttons to Right Mouse Click and Middle Mouse Click in your tablet driver: while the pen is over the canvas, a right click triggers the Upper action and a middle click the Lower one. Buttons set to Scroll or Pan are handled by the driver and cannot trigger these actions. Tablet pad buttons (express keys) are also driver-only: map them to keyboard shortcuts such as Undo, Redo, [ and ] for brush size, and E for the eraser.</source>
        <translation>タブレットドライバーでペンボタンを「右クリック」と「中クリック」に設定してください。ペンがカンバス上にあるとき、右クリックで上のボタンの操作、中クリックで下のボタンの操作が実行されます。「スクロール」や「パン」に設定したボタンはドライバーが処理するため、これらの操作を実行できません。タブレットのパッドのボタン (エクスプレスキー) もドライバー専用です。元に戻す、やり直し、ブラシサイズの [ と ]、消しゴムの E などのキーボードショートカットを割り当ててください。</translation>
    </message>
    <message>
        <source>Minimum tilt roundness:</source>
        <translation>傾きの最小真円率:</translation>
    </message>
    <message>
        <source>Ruler units:</source>
        <translation>定規の単位:</translation>
    </message>
    <message>
        <source>Default visibility:</source>
        <translation>初期表示:</translation>
    </message>
    <message>
        <source>Grid spacing:</source>
        <translation>グリッドの間隔:</translation>
    </message>
    <message>
        <source>Grid subdivisions:</source>
        <translation>グリッドの分割数:</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>ライン</translation>
    </message>
    <message>
        <source>Dots</source>
        <translation>ドット</translation>
    </message>
    <message>
        <source>Grid style:</source>
        <translation>グリッドのスタイル:</translation>
    </message>
    <message>
        <source>Grid color:</source>
        <translation>グリッドのカラー:</translation>
    </message>
    <message>
        <source>Guide color:</source>
        <translation>ガイドのカラー:</translation>
    </message>
    <message>
        <source>Overlay preview:</source>
        <translation>オーバーレイのプレビュー:</translation>
    </message>
    <message>
        <source>Snap:</source>
        <translation>スナップ:</translation>
    </message>
    <message>
        <source>Snap targets:</source>
        <translation>スナップ先:</translation>
    </message>
    <message>
        <source>Print resolution</source>
        <translation>印刷解像度</translation>
    </message>
    <message>
        <source>Image size unchanged; print resolution set to %1 ppi</source>
        <translation>画像サイズは変更していません。印刷解像度を %1 ppi に設定しました</translation>
    </message>
    <message>
        <source>Image size</source>
        <translation>画像解像度</translation>
    </message>
    <message>
        <source>Not enough memory to resize the image to %1 x %2 px.</source>
        <translation>メモリが不足しているため、画像を %1 x %2 px に変更できません。</translation>
    </message>
    <message>
        <source>Image %1 x %2 px (%3 x %4 in) at %5 ppi</source>
        <translation>画像 %1 x %2 px (%3 x %4 in)、%5 ppi</translation>
    </message>
    <message>
        <source>Canvas size</source>
        <translation>カンバスサイズ</translation>
    </message>
    <message>
        <source>Not enough memory to resize the canvas to %1 x %2 px.</source>
        <translation>メモリが不足しているため、カンバスを %1 x %2 px に変更できません。</translation>
    </message>
    <message>
        <source>Canvas %1 x %2</source>
        <translation>カンバス %1 x %2</translation>
    </message>
    <message>
        <source>Not enough memory to create a %1 x %2 px document.</source>
        <translation>メモリが不足しているため、%1 x %2 px のドキュメントを作成できません。</translation>
    </message>
    <message>
        <source>Clipboard Image</source>
        <translation>クリップボードの画像</translation>
    </message>
    <message>
        <source>Embeddable Files (*.psd *.psb *.png *.jpg *.jpeg *.tif *.tiff *.bmp);;All Files (*.*)</source>
        <translation>埋め込み可能なファイル (*.psd *.psb *.png *.jpg *.jpeg *.tif *.tiff *.bmp);;すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>Export Smart Object Contents</source>
        <translation>スマートオブジェクトの内容を書き出し</translation>
    </message>
    <message>
        <source>Select a normal pixel layer to convert for Smart Filters</source>
        <translation>スマートフィルター用に変換する通常のピクセルレイヤーを選択してください</translation>
    </message>
    <message>
        <source>Updated Smart Filter mask</source>
        <translation>スマートフィルターマスクを更新しました</translation>
    </message>
    <message>
        <source>This Smart Filter mask cannot be edited safely</source>
        <translation>このスマートフィルターマスクは安全に編集できません</translation>
    </message>
    <message>
        <source>Show Smart Filters</source>
        <translation>スマートフィルターを表示</translation>
    </message>
    <message>
        <source>Hide Smart Filters</source>
        <translation>スマートフィルターを非表示</translation>
    </message>
    <message>
        <source>Smart Filters shown</source>
        <translation>スマートフィルターを表示しました</translation>
    </message>
    <message>
        <source>Smart Filters hidden</source>
        <translation>スマートフィルターを非表示にしました</translation>
    </message>
    <message>
        <source>This Smart Filter descriptor cannot be edited safely</source>
        <translation>このスマートフィルターの記述子は安全に編集できません</translation>
    </message>
    <message>
        <source>Show Smart Filter</source>
        <translation>スマートフィルターを表示</translation>
    </message>
    <message>
        <source>Hide Smart Filter</source>
        <translation>スマートフィルターを非表示</translation>
    </message>
    <message>
        <source>Smart Filter shown</source>
        <translation>スマートフィルターを表示しました</translation>
    </message>
    <message>
        <source>Smart Filter hidden</source>
        <translation>スマートフィルターを非表示にしました</translation>
    </message>
    <message>
        <source>Enable Smart Filter Mask</source>
        <translation>スマートフィルターマスクを使用</translation>
    </message>
    <message>
        <source>Disable Smart Filter Mask</source>
        <translation>スマートフィルターマスクを使用しない</translation>
    </message>
    <message>
        <source>Smart Filter mask enabled</source>
        <translation>スマートフィルターマスクを有効にしました</translation>
    </message>
    <message>
        <source>Smart Filter mask disabled</source>
        <translation>スマートフィルターマスクを無効にしました</translation>
    </message>
    <message>
        <source>Duplicate Smart Filter</source>
        <translation>スマートフィルターを複製</translation>
    </message>
    <message>
        <source>Duplicated Smart Filter</source>
        <translation>スマートフィルターを複製しました</translation>
    </message>
    <message>
        <source>Reorder Smart Filters</source>
        <translation>スマートフィルターの順序を変更</translation>
    </message>
    <message>
        <source>Reordered Smart Filters</source>
        <translation>スマートフィルターの順序を変更しました</translation>
    </message>
    <message>
        <source>Delete Smart Filter</source>
        <translation>スマートフィルターを削除</translation>
    </message>
    <message>
        <source>Deleted Smart Filter</source>
        <translation>スマートフィルターを削除しました</translation>
    </message>
    <message>
        <source>Select a smart object layer first</source>
        <translation>まずスマートオブジェクトレイヤーを選択してください</translation>
    </message>
    <message>
        <source>This smart object has Smart Filters; Velmor keeps Photoshop&apos;s preview (rasterize to edit pixels)</source>
        <translation>このスマートオブジェクトにはスマートフィルターがあります。Velmor は Photoshop のプレビューを保持します (ピクセルを編集するにはラスタライズしてください)</translation>
    </message>
    <message>
        <source>This smart object has a warp or perspective transform; Velmor keeps Photoshop&apos;s preview</source>
        <translation>このスマートオブジェクトにはワープまたは遠近法の変形があります。Velmor は Photoshop のプレビューを保持します</translation>
    </message>
    <message>
        <source>This smart object can only be preserved, not edited</source>
        <translation>このスマートオブジェクトは保持のみ可能で、編集はできません</translation>
    </message>
    <message>
        <source>This smart object&apos;s contents are not embedded in the document</source>
        <translation>このスマートオブジェクトの内容はドキュメントに埋め込まれていません</translation>
    </message>
    <message>
        <source>Velmor can&apos;t re-encode %1 contents; use Export Smart Object Contents or rasterize the layer</source>
        <translation>Velmor は %1 の内容を再エンコードできません。「スマートオブジェクトの内容を書き出し」を使うか、レイヤーをラスタライズしてください</translation>
    </message>
    <message>
        <source>Could not decode the embedded smart object contents</source>
        <translation>埋め込まれたスマートオブジェクトの内容を読み込めませんでした</translation>
    </message>
    <message>
        <source>Velmor can&apos;t draw these smart object contents, so they can&apos;t be edited here; the layer keeps its stored picture</source>
        <translation>Velmor はこのスマートオブジェクトの内容を描画できず、ここでは編集できません。レイヤーは保存済みの画像を保ちます</translation>
    </message>
    <message>
        <source>%1 (embedded in %2)</source>
        <translation>%1 (%2 に埋め込み)</translation>
    </message>
    <message>
        <source>Editing smart object contents. Save (Ctrl+S) applies them back to %1</source>
        <translation>スマートオブジェクトの内容を編集中です。保存 (Ctrl+S) すると %1 に反映されます</translation>
    </message>
    <message>
        <source>Linked file %1 was not found. Use Relink to File... to point it at a new location</source>
        <translation>リンクファイル %1 が見つかりません。「ファイルに再リンク...」で新しい場所を指定してください</translation>
    </message>
    <message>
        <source>Editing linked file. Save (Ctrl+S) writes %1 and updates %2</source>
        <translation>リンクファイルを編集中です。保存 (Ctrl+S) すると %1 を書き込み、%2 を更新します</translation>
    </message>
    <message>
        <source>The original document is closed; saving a copy instead</source>
        <translation>元のドキュメントが閉じられているため、代わりにコピーを保存します</translation>
    </message>
    <message>
        <source>The smart object no longer exists in %1</source>
        <translation>スマートオブジェクトは %1 にもう存在しません</translation>
    </message>
    <message>
        <source>Could not re-encode the contents as %1</source>
        <translation>内容を %1 として再エンコードできませんでした</translation>
    </message>
    <message>
        <source>These contents can&apos;t be re-encoded</source>
        <translation>この内容は再エンコードできません</translation>
    </message>
    <message>
        <source>Could not render the committed contents</source>
        <translation>確定した内容を描画できませんでした</translation>
    </message>
    <message>
        <source>Applied smart object contents to %1</source>
        <translation>スマートオブジェクトの内容を %1 に反映しました</translation>
    </message>
    <message>
        <source>Saved %1 and updated %2</source>
        <translation>%1 を保存し、%2 を更新しました</translation>
    </message>
    <message>
        <source>Running stress test...</source>
        <translation>ストレステストを実行中...</translation>
    </message>
    <message>
        <source>Stress test cancelled</source>
        <translation>ストレステストをキャンセルしました</translation>
    </message>
    <message>
        <source>Stress test complete</source>
        <translation>ストレステストが完了しました</translation>
    </message>
    <message>
        <source>Stress test failed</source>
        <translation>ストレステストに失敗しました</translation>
    </message>
    <message>
        <source>Profiling Stress Test</source>
        <translation>プロファイリング用ストレステスト</translation>
    </message>
    <message>
        <source>The profiling stress test closes all open documents, then builds a large scripted scene to measure performance. It takes several minutes; please leave the mouse and keyboard alone while it runs. This is primarily a development tool.</source>
        <translation>プロファイリング用ストレステストは、開いているドキュメントをすべて閉じてから、スクリプトで大きなシーンを作成してパフォーマンスを測定します。数分かかります。実行中はマウスとキーボードに触れないでください。これは主に開発用のツールです。</translation>
    </message>
    <message>
        <source>Stress Test Results</source>
        <translation>ストレステストの結果</translation>
    </message>
    <message>
        <source>Rating: %1</source>
        <translation>評価: %1</translation>
    </message>
    <message>
        <source>Rating: n/a</source>
        <translation>評価: なし</translation>
    </message>
    <message>
        <source>Open Report Folder</source>
        <translation>レポートフォルダーを開く</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Auto leading</source>
        <translation>自動行送り</translation>
    </message>
    <message>
        <source>Leading:</source>
        <translation>行送り:</translation>
    </message>
    <message>
        <source>Space between characters, in 1/1000 em (Photoshop tracking)</source>
        <translation>文字間のスペース (1/1000 em 単位、Photoshop のトラッキング)</translation>
    </message>
    <message>
        <source>Tracking:</source>
        <translation>トラッキング:</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Horizontal scale:</source>
        <translation>水平比率:</translation>
    </message>
    <message>
        <source>Vertical scale:</source>
        <translation>垂直比率:</translation>
    </message>
    <message>
        <source>Text color changed</source>
        <translation>テキストのカラーを変更しました</translation>
    </message>
    <message>
        <source>Canceled text edit</source>
        <translation>テキストの編集をキャンセルしました</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Created text layer</source>
        <translation>テキストレイヤーを作成しました</translation>
    </message>
    <message>
        <source>Text Preview</source>
        <translation>テキストのプレビュー</translation>
    </message>
    <message>
        <source>Select a text layer to warp.</source>
        <translation>ワープするテキストレイヤーを選択してください。</translation>
    </message>
    <message>
        <source>Could not warp the text layer.</source>
        <translation>テキストレイヤーをワープできませんでした。</translation>
    </message>
    <message>
        <source>Warp Text</source>
        <translation>ワープテキスト</translation>
    </message>
    <message>
        <source>Removed text warp</source>
        <translation>テキストのワープを解除しました</translation>
    </message>
    <message>
        <source>Warped text layer</source>
        <translation>テキストレイヤーをワープしました</translation>
    </message>
    <message>
        <source>Preset:</source>
        <translation>プリセット:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Brush size — press [ or ], or Alt+Right-drag on the canvas</source>
        <translation>ブラシサイズ — [ または ] キー、またはカンバス上で Alt+右ドラッグ</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>不透明度:</translation>
    </message>
    <message>
        <source>Brush opacity — press number keys (5 = 50%, 0 = 100%)</source>
        <translation>ブラシの不透明度 — 数字キー (5 = 50%、0 = 100%)</translation>
    </message>
    <message>
        <source>Soft:</source>
        <translation>ソフト:</translation>
    </message>
    <message>
        <source>Brush edge softness — Alt+Right-drag up or down on the canvas</source>
        <translation>ブラシの境界のぼかし — カンバス上で Alt+右ドラッグ (上下)</translation>
    </message>
    <message>
        <source>Brush preset: %1</source>
        <translation>ブラシプリセット: %1</translation>
    </message>
    <message>
        <source>Tip:</source>
        <translation>先端:</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>方式:</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>線形</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>円形</translation>
    </message>
    <message>
        <source>Gradient opacity</source>
        <translation>グラデーションの不透明度</translation>
    </message>
    <message>
        <source>Gradient preview</source>
        <translation>グラデーションのプレビュー</translation>
    </message>
    <message>
        <source>Keep clone source offset aligned across strokes</source>
        <translation>ストローク間でコピー元のオフセットを揃えます</translation>
    </message>
    <message>
        <source>Quick Select brush size — press [ or ]</source>
        <translation>クイック選択のブラシサイズ — [ または ] キー</translation>
    </message>
    <message>
        <source>Sample the merged document instead of the active layer</source>
        <translation>アクティブなレイヤーではなく、結合したドキュメントからサンプルします</translation>
    </message>
    <message>
        <source>Smooth the selection boundary after each stroke</source>
        <translation>ストロークごとに選択範囲の境界を滑らかにします</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>幅:</translation>
    </message>
    <message>
        <source>Edge search width in document pixels — press [ or ]</source>
        <translation>エッジを検出する幅 (ドキュメントのピクセル単位) — [ または ] キー</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>コントラスト:</translation>
    </message>
    <message>
        <source>Minimum edge contrast the trace snaps to</source>
        <translation>トレースがスナップするエッジの最小コントラスト</translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation>頻度:</translation>
    </message>
    <message>
        <source>How often anchor points are placed while tracing</source>
        <translation>トレース中にアンカーポイントを置く頻度</translation>
    </message>
    <message>
        <source>Tol:</source>
        <translation>許容値:</translation>
    </message>
    <message>
        <source>Limit Magic Wand selection to connected pixels</source>
        <translation>自動選択の範囲を隣接するピクセルに限定します</translation>
    </message>
    <message>
        <source>Radius:</source>
        <translation>半径:</translation>
    </message>
    <message>
        <source>Rounded-corner radius for the rectangle tool (0 = sharp corners)</source>
        <translation>長方形ツールの角の丸みの半径 (0 = 角を丸めない)</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>スタイル:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高さ:</translation>
    </message>
    <message>
        <source>Fill opacity for the Fill tool and Fill shortcut</source>
        <translation>塗りつぶしツールと塗りつぶしショートカットの不透明度</translation>
    </message>
    <message>
        <source>Soft edge feather for the Fill tool and Fill shortcut</source>
        <translation>塗りつぶしツールと塗りつぶしショートカットの境界のぼかし</translation>
    </message>
    <message>
        <source>Brush Smaller</source>
        <translation>ブラシを小さく</translation>
    </message>
    <message>
        <source>Brush Larger</source>
        <translation>ブラシを大きく</translation>
    </message>
    <message>
        <source>Brush Much Smaller</source>
        <translation>ブラシをかなり小さく</translation>
    </message>
    <message>
        <source>Brush Much Larger</source>
        <translation>ブラシをかなり大きく</translation>
    </message>
    <message>
        <source>New Selection</source>
        <translation>新規選択</translation>
    </message>
    <message>
        <source>Add to Selection</source>
        <translation>選択範囲に追加</translation>
    </message>
    <message>
        <source>Subtract from Selection</source>
        <translation>現在の選択範囲から一部削除</translation>
    </message>
    <message>
        <source>Intersect Selection</source>
        <translation>現在の選択範囲との共通範囲</translation>
    </message>
    <message>
        <source>Feather:</source>
        <translation>ぼかし:</translation>
    </message>
    <message>
        <source>Anti-alias</source>
        <translation>アンチエイリアス</translation>
    </message>
    <message>
        <source>Rounded-corner radius for the rectangular marquee (0 = sharp corners)</source>
        <translation>長方形選択範囲の角の丸みの半径 (0 = 角を丸めない)</translation>
    </message>
    <message>
        <source>Marquee Tools</source>
        <translation>選択ツール</translation>
    </message>
    <message>
        <source>Lasso Tools</source>
        <translation>なげなわツール</translation>
    </message>
    <message>
        <source>Wand Tools</source>
        <translation>自動選択ツール</translation>
    </message>
    <message>
        <source>Shape Tools</source>
        <translation>シェイプツール</translation>
    </message>
    <message>
        <source>Default Colors</source>
        <translation>初期設定の描画色と背景色</translation>
    </message>
    <message>
        <source>Swap Colors</source>
        <translation>描画色と背景色を入れ替え</translation>
    </message>
    <message>
        <source>Foreground color</source>
        <translation>描画色</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Marquee</source>
        <translation>長方形選択</translation>
    </message>
    <message>
        <source>Elliptical Marquee</source>
        <translation>楕円形選択</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>なげなわ</translation>
    </message>
    <message>
        <source>Magnetic Lasso</source>
        <translation>マグネット選択</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>自動選択</translation>
    </message>
    <message>
        <source>Quick Select</source>
        <translation>クイック選択</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>Clone</source>
        <translation>コピースタンプ</translation>
    </message>
    <message>
        <source>Smudge</source>
        <translation>指先</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>グラデーション</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>ライン</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>長方形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>楕円形</translation>
    </message>
    <message>
        <source>Pick</source>
        <translation>スポイト</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>手のひら</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Edit in Quick Mask Mode (Q)</source>
        <translation>クイックマスクモードで編集 (Q)</translation>
    </message>
    <message>
        <source>Actual Pixels</source>
        <translation>100% 表示</translation>
    </message>
    <message>
        <source>Foreground Color</source>
        <translation>描画色</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Foreground color changed</source>
        <translation>描画色を変更しました</translation>
    </message>
    <message>
        <source>Background color changed</source>
        <translation>背景色を変更しました</translation>
    </message>
    <message>
        <source>Swapped foreground/background</source>
        <translation>描画色と背景色を入れ替えました</translation>
    </message>
    <message>
        <source>Default colors</source>
        <translation>初期設定の描画色と背景色</translation>
    </message>
    <message>
        <source>Foreground color %1</source>
        <translation>描画色 %1</translation>
    </message>
    <message>
        <source>Background color %1</source>
        <translation>背景色 %1</translation>
    </message>
    <message>
        <source>Text color %1</source>
        <translation>テキストのカラー %1</translation>
    </message>
    <message>
        <source>Brush tip: %1</source>
        <translation>ブラシ先端: %1</translation>
    </message>
    <message>
        <source>Brush tip: Round</source>
        <translation>ブラシ先端: 円</translation>
    </message>
    <message>
        <source>Import Photoshop Brushes</source>
        <translation>Photoshop ブラシを読み込み</translation>
    </message>
    <message>
        <source>Photoshop Brushes (*.abr)</source>
        <translation>Photoshop ブラシ (*.abr)</translation>
    </message>
    <message>
        <source>Import Brushes</source>
        <translation>ブラシを読み込み</translation>
    </message>
    <message>
        <source>The selection is empty or too large to use as a brush tip (max 4096px)</source>
        <translation>選択範囲が空か、ブラシ先端として使うには大きすぎます (最大 4096 px)</translation>
    </message>
    <message>
        <source>The selection has no dark pixels to use as a brush tip.</source>
        <translation>選択範囲にはブラシ先端として使える暗いピクセルがありません。</translation>
    </message>
    <message>
        <source>Define Brush Tip</source>
        <translation>ブラシ先端を定義</translation>
    </message>
    <message>
        <source>Brush %1</source>
        <translation>ブラシ %1</translation>
    </message>
    <message>
        <source>The brush tip &quot;%1&quot; could not be saved to the brush library.</source>
        <translation>ブラシ先端「%1」をブラシライブラリに保存できませんでした。</translation>
    </message>
    <message>
        <source>Defined brush tip: %1</source>
        <translation>ブラシ先端を定義しました: %1</translation>
    </message>
    <message>
        <source>Automatically select the clicked layer while using Move</source>
        <translation>移動ツールの使用中に、クリックしたレイヤーを自動的に選択します</translation>
    </message>
    <message>
        <source>Show transform controls when selecting a layer with Move</source>
        <translation>移動ツールでレイヤーを選択したときに変形コントロールを表示します</translation>
    </message>
    <message>
        <source>Reference point</source>
        <translation>基準点</translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Reference X position</source>
        <translation>基準点の X 位置</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Reference Y position</source>
        <translation>基準点の Y 位置</translation>
    </message>
    <message>
        <source>W:</source>
        <translation>W:</translation>
    </message>
    <message>
        <source>Horizontal scale</source>
        <translation>水平比率</translation>
    </message>
    <message>
        <source>Link horizontal and vertical scale</source>
        <translation>水平比率と垂直比率をリンク</translation>
    </message>
    <message>
        <source>H:</source>
        <translation>H:</translation>
    </message>
    <message>
        <source>Vertical scale</source>
        <translation>垂直比率</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>角度:</translation>
    </message>
    <message>
        <source>Rotation angle</source>
        <translation>回転角度</translation>
    </message>
    <message>
        <source>Interpolation</source>
        <translation>補間方法</translation>
    </message>
    <message>
        <source>Nearest Neighbor</source>
        <translation>ニアレストネイバー法</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>バイリニア法</translation>
    </message>
    <message>
        <source>Bicubic</source>
        <translation>バイキュービック法</translation>
    </message>
    <message>
        <source>Warp:</source>
        <translation>ワープ:</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Arc</source>
        <translation>円弧</translation>
    </message>
    <message>
        <source>Arc Lower</source>
        <translation>下弦</translation>
    </message>
    <message>
        <source>Arc Upper</source>
        <translation>上弦</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>アーチ</translation>
    </message>
    <message>
        <source>Bulge</source>
        <translation>でこぼこ</translation>
    </message>
    <message>
        <source>Shell Lower</source>
        <translation>貝殻 (下向き)</translation>
    </message>
    <message>
        <source>Shell Upper</source>
        <translation>貝殻 (上向き)</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>旗</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>波形</translation>
    </message>
    <message>
        <source>Fish</source>
        <translation>魚形</translation>
    </message>
    <message>
        <source>Rise</source>
        <translation>上昇</translation>
    </message>
    <message>
        <source>Fisheye</source>
        <translation>魚眼レンズ</translation>
    </message>
    <message>
        <source>Inflate</source>
        <translation>膨張</translation>
    </message>
    <message>
        <source>Squeeze</source>
        <translation>絞り込み</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>ひねり</translation>
    </message>
    <message>
        <source>Warp style</source>
        <translation>ワープスタイル</translation>
    </message>
    <message>
        <source>Bend:</source>
        <translation>カーブ:</translation>
    </message>
    <message>
        <source>Warp bend</source>
        <translation>ワープのカーブ</translation>
    </message>
    <message>
        <source>Switch between free transform and warp</source>
        <translation>自由変形とワープを切り替え</translation>
    </message>
    <message>
        <source>Apply transform</source>
        <translation>変形を適用</translation>
    </message>
    <message>
        <source>Cancel transform</source>
        <translation>変形をキャンセル</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>フォント:</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>太字</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Smoothing:</source>
        <translation>アンチエイリアス:</translation>
    </message>
    <message>
        <source>Text smoothing</source>
        <translation>テキストのアンチエイリアス</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Sharp</source>
        <translation>シャープ</translation>
    </message>
    <message>
        <source>Crisp</source>
        <translation>鮮明</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>強く</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかに</translation>
    </message>
    <message>
        <source>Windows LCD</source>
        <translation>Windows LCD</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>カラー:</translation>
    </message>
    <message>
        <source>Text color</source>
        <translation>テキストのカラー</translation>
    </message>
    <message>
        <source>Align:</source>
        <translation>揃え:</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>左揃え</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>中央揃え</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>右揃え</translation>
    </message>
    <message>
        <source>Warp...</source>
        <translation>ワープ...</translation>
    </message>
    <message>
        <source>Warp Text (Photoshop-style styles: arc, flag, fish, ...)</source>
        <translation>ワープテキスト (Photoshop 形式のスタイル: 円弧、旗、魚形など)</translation>
    </message>
    <message>
        <source>Character...</source>
        <translation>文字...</translation>
    </message>
    <message>
        <source>Character panel (leading, tracking, glyph scales)</source>
        <translation>文字パネル (行送り、トラッキング、文字の比率)</translation>
    </message>
    <message>
        <source>Apply text edit</source>
        <translation>テキストの編集を確定</translation>
    </message>
    <message>
        <source>Cancel text edit</source>
        <translation>テキストの編集をキャンセル</translation>
    </message>
    <message>
        <source>Text Layer</source>
        <translation>テキストレイヤー</translation>
    </message>
    <message>
        <source>Pixel Layer</source>
        <translation>ピクセルレイヤー</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Vector Layer</source>
        <translation>ベクトルレイヤー</translation>
    </message>
    <message>
        <source>Smart Object</source>
        <translation>スマートオブジェクト</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Selection: feather %1 px, %2</source>
        <translation>選択範囲: ぼかし %1 px、%2</translation>
    </message>
    <message>
        <source>anti-aliased</source>
        <translation>アンチエイリアスあり</translation>
    </message>
    <message>
        <source>hard edge</source>
        <translation>ハードエッジ</translation>
    </message>
    <message>
        <source>Document: %1 x %2 px | %3 x %4 %5 | %6 ppi | %7 | %8 layers | Zoom %9% | %10</source>
        <translation>ドキュメント: %1 x %2 px | %3 x %4 %5 | %6 ppi | %7 | レイヤー %8 個 | ズーム %9% | %10</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>未保存の変更あり</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>保存済み</translation>
    </message>
    <message>
        <source>Layer: No active layer</source>
        <translation>レイヤー: アクティブなレイヤーなし</translation>
    </message>
    <message>
        <source>transparent</source>
        <translation>透明部分</translation>
    </message>
    <message>
        <source>image pixels</source>
        <translation>画像ピクセル</translation>
    </message>
    <message>
        <source>position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source> | Locks: %1</source>
        <translation> | ロック: %1</translation>
    </message>
    <message>
        <source>Layer: %1 | %2 | Mode: %3 | Opacity: %4% | %5%6</source>
        <translation>レイヤー: %1 | %2 | モード: %3 | 不透明度: %4% | %5%6</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>Geometry: Bounds: %1</source>
        <translation>ジオメトリ: 境界: %1</translation>
    </message>
    <message>
        <source> | Pixels: %1</source>
        <translation> | ピクセル: %1</translation>
    </message>
    <message>
        <source> | Contents: %1 layers</source>
        <translation> | 内容: レイヤー %1 個</translation>
    </message>
    <message>
        <source> | Effects: %1</source>
        <translation> | 効果: %1</translation>
    </message>
    <message>
        <source>Mask: %1 | %2 | %3 | Bounds %4 | Default %5</source>
        <translation>マスク: %1 | %2 | %3 | 境界 %4 | 初期値 %5</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>無効</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>Linked</source>
        <translation>リンクあり</translation>
    </message>
    <message>
        <source>Unlinked</source>
        <translation>リンクなし</translation>
    </message>
    <message>
        <source>Target: Mask</source>
        <translation>編集対象: マスク</translation>
    </message>
    <message>
        <source>Target: Pixels</source>
        <translation>編集対象: ピクセル</translation>
    </message>
    <message>
        <source>No editable adjustment settings</source>
        <translation>編集可能な調整設定はありません</translation>
    </message>
    <message>
        <source>Levels: black %1, white %2, gamma %3%, output %4-%5</source>
        <translation>レベル補正: 黒 %1、白 %2、ガンマ %3%、出力 %4-%5</translation>
    </message>
    <message>
        <source>Curves: RGB %1, Red %2, Green %3, Blue %4 points</source>
        <translation>トーンカーブ: RGB %1、レッド %2、グリーン %3、ブルー %4 ポイント</translation>
    </message>
    <message>
        <source>Colorize: hue %1, saturation %2, lightness %3</source>
        <translation>色彩の統一: 色相 %1、彩度 %2、明度 %3</translation>
    </message>
    <message>
        <source>Hue/Saturation: hue %1, saturation %2, lightness %3</source>
        <translation>色相・彩度: 色相 %1、彩度 %2、明度 %3</translation>
    </message>
    <message>
        <source>Color Balance: C/R %1, M/G %2, Y/B %3</source>
        <translation>カラーバランス: C/R %1、M/G %2、Y/B %3</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>調整</translation>
    </message>
    <message>
        <source>Adjustment: %1</source>
        <translation>調整: %1</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>太字</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Source: Velmor text</source>
        <translation>ソース: Velmor のテキスト</translation>
    </message>
    <message>
        <source>Source: PSD %1</source>
        <translation>ソース: PSD %1</translation>
    </message>
    <message>
        <source> raster preview</source>
        <translation> ラスタープレビュー</translation>
    </message>
    <message>
        <source> placeholder preview</source>
        <translation> 仮のプレビュー</translation>
    </message>
    <message>
        <source>%1
Font: %2, %3 pt%4
Color: %5
Flow: %6
%7</source>
        <translation>%1
フォント: %2、%3 pt%4
カラー: %5
配置: %6
%7</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>初期設定</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>段落テキスト</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>ポイントテキスト</translation>
    </message>
    <message>
        <source>Tool: %1</source>
        <translation>ツール: %1</translation>
    </message>
    <message>
        <source>Width: %1 px | Contrast: %2% | Frequency: %3</source>
        <translation>幅: %1 px | コントラスト: %2% | 頻度: %3</translation>
    </message>
    <message>
        <source>Tolerance: %1 | %2 | %3</source>
        <translation>許容値: %1 | %2 | %3</translation>
    </message>
    <message>
        <source>contiguous</source>
        <translation>隣接</translation>
    </message>
    <message>
        <source>non-contiguous</source>
        <translation>隣接なし</translation>
    </message>
    <message>
        <source>sample all layers</source>
        <translation>全レイヤーを対象</translation>
    </message>
    <message>
        <source>active layer</source>
        <translation>アクティブなレイヤー</translation>
    </message>
    <message>
        <source>Size: %1 px | %2 | %3</source>
        <translation>サイズ: %1 px | %2 | %3</translation>
    </message>
    <message>
        <source>enhance edge</source>
        <translation>エッジを強調</translation>
    </message>
    <message>
        <source>raw edge</source>
        <translation>エッジそのまま</translation>
    </message>
    <message>
        <source>Size: %1 px</source>
        <translation>サイズ: %1 px</translation>
    </message>
    <message>
        <source>Opacity: %1%</source>
        <translation>不透明度: %1%</translation>
    </message>
    <message>
        <source>Softness: %1%</source>
        <translation>ソフト: %1%</translation>
    </message>
    <message>
        <source>Text size: %1 pt</source>
        <translation>文字サイズ: %1 pt</translation>
    </message>
    <message>
        <source>RGB: -</source>
        <translation>RGB: -</translation>
    </message>
    <message>
        <source>RGB: %1, %2, %3  #%4%5%6</source>
        <translation>RGB: %1, %2, %3  #%4%5%6</translation>
    </message>
    <message>
        <source>Rect: -</source>
        <translation>長方形: -</translation>
    </message>
    <message>
        <source>%1: %2 x %3  at %4, %5</source>
        <translation>%1: %2 x %3  位置 %4, %5</translation>
    </message>
    <message>
        <source>X: %1
Y: %2
%3
%4</source>
        <translation>X: %1
Y: %2
%3
%4</translation>
    </message>
    <message>
        <source>8-bit</source>
        <translation>8 bit</translation>
    </message>
    <message>
        <source>16-bit</source>
        <translation>16 bit</translation>
    </message>
    <message>
        <source>32-bit float</source>
        <translation>32 bit 浮動小数点</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>グレースケール</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation>CMYK</translation>
    </message>
    <message>
        <source>Lab</source>
        <translation>Lab</translation>
    </message>
    <message>
        <source>%1 %2, %3 channels</source>
        <translation>%1 %2、%3 チャンネル</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>空</translation>
    </message>
    <message>
        <source>%1 x %2 at %3, %4</source>
        <translation>%1 x %2、位置 %3, %4</translation>
    </message>
    <message>
        <source>Edit Palette Color</source>
        <translation>パレットのカラーを編集</translation>
    </message>
    <message>
        <source>Remap existing pixels</source>
        <translation>既存のピクセルを置き換え</translation>
    </message>
    <message>
        <source>Edit palette entry</source>
        <translation>パレットのエントリを編集</translation>
    </message>
    <message>
        <source>Palette color updated</source>
        <translation>パレットのカラーを更新しました</translation>
    </message>
    <message>
        <source>Rasterize Smart Objects before changing palette pixels</source>
        <translation>パレットのピクセルを変更する前に、スマートオブジェクトをラスタライズしてください</translation>
    </message>
    <message>
        <source>Swap palette colors</source>
        <translation>パレットのカラーを入れ替え</translation>
    </message>
    <message>
        <source>Swapped palette indexes %1 and %2</source>
        <translation>パレットのインデックス %1 と %2 を入れ替えました</translation>
    </message>
    <message>
        <source>Copied palette color %1</source>
        <translation>パレットのカラー %1 をコピーしました</translation>
    </message>
    <message>
        <source>The clipboard does not contain a color (expected #RRGGBB)</source>
        <translation>クリップボードにカラーがありません (#RRGGBB 形式が必要です)</translation>
    </message>
    <message>
        <source>Paste palette color</source>
        <translation>パレットのカラーをペースト</translation>
    </message>
    <message>
        <source>Pasted %1 into palette index %2</source>
        <translation>%1 をパレットのインデックス %2 にペーストしました</translation>
    </message>
    <message>
        <source>The foreground color is already in the palette</source>
        <translation>描画色はすでにパレットにあります</translation>
    </message>
    <message>
        <source>The palette is full (256 colors)</source>
        <translation>パレットがいっぱいです (256 色)</translation>
    </message>
    <message>
        <source>Add palette color</source>
        <translation>パレットのカラーを追加</translation>
    </message>
    <message>
        <source>Added the foreground color to the palette</source>
        <translation>描画色をパレットに追加しました</translation>
    </message>
    <message>
        <source>A palette needs at least one color</source>
        <translation>パレットには少なくとも 1 色が必要です</translation>
    </message>
    <message>
        <source>Remove palette color</source>
        <translation>パレットのカラーを削除</translation>
    </message>
    <message>
        <source>Removed the palette color</source>
        <translation>パレットのカラーを削除しました</translation>
    </message>
    <message>
        <source>The image has no visible pixels to take colors from.</source>
        <translation>カラーを取り出せる表示ピクセルが画像にありません。</translation>
    </message>
    <message>
        <source>The image has more than 256 colors. Use Image &gt; Mode &gt; Indexed (Palette) to optimize it down.</source>
        <translation>画像には 256 色を超えるカラーがあります。「イメージ」&gt;「モード」&gt;「インデックスカラー (パレット)」で減色してください。</translation>
    </message>
    <message>
        <source>Extract palette</source>
        <translation>パレットを抽出</translation>
    </message>
    <message numerus="yes">
        <source>Extracted %n color(s) from the image</source>
        <translation>
            <numerusform>画像から %n 色を抽出しました</numerusform>
        </translation>
    </message>
    <message>
        <source>Load palette</source>
        <translation>パレットを読み込み</translation>
    </message>
    <message>
        <source>Loaded palette %1</source>
        <translation>パレット %1 を読み込みました</translation>
    </message>
    <message>
        <source>Saved palette %1</source>
        <translation>パレット %1 を保存しました</translation>
    </message>
    <message>
        <source>Set palette</source>
        <translation>パレットを設定</translation>
    </message>
    <message>
        <source>Palette set to %1</source>
        <translation>パレットを %1 に設定しました</translation>
    </message>
    <message>
        <source>Foreground: palette index %1 (%2)</source>
        <translation>描画色: パレットのインデックス %1 (%2)</translation>
    </message>
    <message>
        <source>Palette index %1 set to %2</source>
        <translation>パレットのインデックス %1 を %2 に設定しました</translation>
    </message>
    <message>
        <source>Converting to palette...</source>
        <translation>パレットに変換しています...</translation>
    </message>
    <message>
        <source>Convert to Indexed (Palette)</source>
        <translation>インデックスカラー (パレット) に変換</translation>
    </message>
    <message numerus="yes">
        <source>Converted to indexed palette editing (%n color(s))</source>
        <translation>
            <numerusform>インデックスカラーのパレット編集に変換しました (%n 色)</numerusform>
        </translation>
    </message>
    <message>
        <source>Convert to RGB Color</source>
        <translation>RGB カラーに変換</translation>
    </message>
    <message>
        <source>Some layers contain colors outside the palette, so the canvas shows them snapped to it (filters, adjustments, pasting, and text can cause this).</source>
        <translation>一部のレイヤーにパレット外のカラーがあるため、カンバスではパレットにスナップして表示しています (フィルター、色調補正、ペースト、テキストが原因になることがあります)。</translation>
    </message>
    <message>
        <source>Keep the palettized look by making those snapped colors permanent, or restore the layers&apos; original colors?</source>
        <translation>スナップしたカラーを確定してパレット化した見た目を保ちますか、それともレイヤーの元のカラーに戻しますか？</translation>
    </message>
    <message>
        <source>Keep Palettized Look</source>
        <translation>パレット化した見た目を保持</translation>
    </message>
    <message>
        <source>Restore Original Colors</source>
        <translation>元のカラーに戻す</translation>
    </message>
    <message>
        <source>Converted to RGB color; the palettized look was kept</source>
        <translation>RGB カラーに変換しました。パレット化した見た目は保持されています</translation>
    </message>
    <message>
        <source>Converted to RGB color; pixels are unchanged</source>
        <translation>RGB カラーに変換しました。ピクセルは変更されていません</translation>
    </message>
    <message>
        <source>Snap layer to palette</source>
        <translation>レイヤーをパレットにスナップ</translation>
    </message>
    <message>
        <source>Snap image to palette</source>
        <translation>画像をパレットにスナップ</translation>
    </message>
    <message>
        <source>Layer snapped to the palette</source>
        <translation>レイヤーをパレットにスナップしました</translation>
    </message>
    <message>
        <source>Image snapped to the palette</source>
        <translation>画像をパレットにスナップしました</translation>
    </message>
    <message>
        <source>Indexed Image</source>
        <translation>インデックスカラー画像</translation>
    </message>
    <message numerus="yes">
        <source>This image uses a %n-color palette.</source>
        <translation>
            <numerusform>この画像は %n 色のパレットを使用しています。</numerusform>
        </translation>
    </message>
    <message>
        <source>Keep editing with the palette? Painting will snap to its colors; you can switch back any time with Image &gt; Mode &gt; RGB Color.</source>
        <translation>パレットのまま編集を続けますか？描画はパレットのカラーにスナップします。「イメージ」&gt;「モード」&gt;「RGB カラー」でいつでも戻せます。</translation>
    </message>
    <message>
        <source>Use Palette</source>
        <translation>パレットを使用</translation>
    </message>
    <message>
        <source>Edit as RGB</source>
        <translation>RGB として編集</translation>
    </message>
    <message>
        <source>Do this for every indexed image</source>
        <translation>すべてのインデックスカラー画像でこうする</translation>
    </message>
    <message>
        <source>Editing with the image&apos;s palette</source>
        <translation>画像のパレットで編集しています</translation>
    </message>
    <message numerus="yes">
        <source>Palette: %n color(s)</source>
        <translation>
            <numerusform>パレット: %n 色</numerusform>
        </translation>
    </message>
    <message>
        <source> (off-palette)</source>
        <translation> (パレット外)</translation>
    </message>
    <message>
        <source>Some layers contain colors outside the palette (filters, layer styles, or text can cause this). Use Image &gt; Snap Image to Palette to fix them. Click to show the Palette panel.</source>
        <translation>一部のレイヤーにパレット外のカラーがあります (フィルター、レイヤースタイル、テキストが原因になることがあります)。「イメージ」&gt;「画像をパレットにスナップ」で修正してください。クリックするとパレットパネルを表示します。</translation>
    </message>
    <message>
        <source>Painting is constrained to the document palette. Click to show the Palette panel.</source>
        <translation>描画はドキュメントのパレットに制限されています。クリックするとパレットパネルを表示します。</translation>
    </message>
    <message>
        <source>Check for updates on startup</source>
        <translation>起動時にアップデートを確認</translation>
    </message>
    <message>
        <source>Show import warnings and notes in a popup (status bar otherwise)</source>
        <translation>読み込みの警告と注意をポップアップで表示 (オフのときはステータスバー)</translation>
    </message>
    <message>
        <source>Show the develop dialog when opening camera raw files</source>
        <translation>Camera Raw ファイルを開くときに現像ダイアログを表示</translation>
    </message>
    <message>
        <source>Enable pen and tablet input</source>
        <translation>ペンとタブレットの入力を使用</translation>
    </message>
    <message>
        <source>Pressure controls brush size</source>
        <translation>筆圧でブラシサイズを制御</translation>
    </message>
    <message>
        <source>Pressure controls opacity</source>
        <translation>筆圧で不透明度を制御</translation>
    </message>
    <message>
        <source>Use eraser tip as Eraser</source>
        <translation>消しゴム側のペン先を消しゴムとして使用</translation>
    </message>
    <message>
        <source>Scroll wheel zooms the canvas</source>
        <translation>スクロールホイールでカンバスをズーム</translation>
    </message>
    <message>
        <source>Tilt shapes brush dabs</source>
        <translation>傾きでブラシの形状を変える</translation>
    </message>
    <message>
        <source>Show rulers</source>
        <translation>定規を表示</translation>
    </message>
    <message>
        <source>Show grid</source>
        <translation>グリッドを表示</translation>
    </message>
    <message>
        <source>Show guides</source>
        <translation>ガイドを表示</translation>
    </message>
    <message>
        <source>Lock guides</source>
        <translation>ガイドをロック</translation>
    </message>
    <message>
        <source>Grid Color</source>
        <translation>グリッドのカラー</translation>
    </message>
    <message>
        <source>Guide Color</source>
        <translation>ガイドのカラー</translation>
    </message>
    <message>
        <source>Enable snapping</source>
        <translation>スナップを使用</translation>
    </message>
    <message>
        <source>Document bounds and center</source>
        <translation>ドキュメントの境界と中心</translation>
    </message>
    <message>
        <source>Layer bounds and centers</source>
        <translation>レイヤーの境界と中心</translation>
    </message>
    <message>
        <source>Selection bounds and center</source>
        <translation>選択範囲の境界と中心</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>ドロップシャドウ</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>シャドウ (内側)</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>光彩 (外側)</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>光彩 (内側)</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>サテン</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>カラーオーバーレイ</translation>
    </message>
    <message>
        <source>Gradient Fill</source>
        <translation>グラデーションの塗りつぶし</translation>
    </message>
    <message>
        <source>Pattern Overlay</source>
        <translation>パターンオーバーレイ</translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation>境界線</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>ベベル</translation>
    </message>
    <message>
        <source>Transparent pixels locked</source>
        <translation>透明ピクセルをロック中</translation>
    </message>
    <message>
        <source>Image pixels locked</source>
        <translation>画像ピクセルをロック中</translation>
    </message>
    <message>
        <source>Position locked</source>
        <translation>位置をロック中</translation>
    </message>
    <message>
        <source>Edit Blending Options...</source>
        <translation>描画オプションを編集...</translation>
    </message>
    <message>
        <source>Move Smart Filter up</source>
        <translation>スマートフィルターを上へ</translation>
    </message>
    <message>
        <source>Move Smart Filter down</source>
        <translation>スマートフィルターを下へ</translation>
    </message>
    <message>
        <source>Lock transparent pixels</source>
        <translation>透明ピクセルをロック</translation>
    </message>
    <message>
        <source>Lock image pixels</source>
        <translation>画像ピクセルをロック</translation>
    </message>
    <message>
        <source>Lock position</source>
        <translation>位置をロック</translation>
    </message>
    <message>
        <source>Lock all</source>
        <translation>すべてロック</translation>
    </message>
    <message>
        <source>New Adjustment Layer</source>
        <translation>新規調整レイヤー</translation>
    </message>
    <message>
        <source>Edit Adjustment...</source>
        <translation>調整を編集...</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>テキストのカラー</translation>
    </message>
    <message>
        <source>Pan canvas</source>
        <translation>カンバスをパン</translation>
    </message>
    <message>
        <source>Zoom canvas (drag)</source>
        <translation>カンバスをズーム (ドラッグ)</translation>
    </message>
    <message>
        <source>Pick color</source>
        <translation>スポイトでカラーを取得</translation>
    </message>
    <message>
        <source>Set clone source</source>
        <translation>コピー元を設定</translation>
    </message>
    <message>
        <source>Swap colors</source>
        <translation>描画色と背景色を入れ替え</translation>
    </message>
    <message>
        <source>Toggle eraser</source>
        <translation>消しゴムの切り替え</translation>
    </message>
    <message>
        <source>Increase brush size</source>
        <translation>ブラシを大きく</translation>
    </message>
    <message>
        <source>Decrease brush size</source>
        <translation>ブラシを小さく</translation>
    </message>
    <message>
        <source>T&amp;ype</source>
        <translation>文字(&amp;Y)</translation>
    </message>
    <message>
        <source>Fil&amp;ter</source>
        <translation>フィルター(&amp;T)</translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation>やり直し(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Free Transform...</source>
        <translation>自由変形(&amp;F)...</translation>
    </message>
    <message>
        <source>Clear Selectio&amp;n</source>
        <translation>選択を解除(&amp;N)</translation>
    </message>
    <message>
        <source>Load La&amp;yer Transparency</source>
        <translation>レイヤーの透明部分を読み込む(&amp;Y)</translation>
    </message>
    <message>
        <source>Export Flat &amp;Image...</source>
        <translation>統合画像を書き出し(&amp;I)...</translation>
    </message>
    <message>
        <source>Prin&amp;t...</source>
        <translation>プリント(&amp;T)...</translation>
    </message>
    <message>
        <source>Close A&amp;ll</source>
        <translation>すべて閉じる(&amp;L)</translation>
    </message>
    <message>
        <source>A&amp;uto Contrast</source>
        <translation>自動コントラスト(&amp;U)</translation>
    </message>
    <message>
        <source>B&amp;rightness/Contrast...</source>
        <translation>明るさ・コントラスト(&amp;R)...</translation>
    </message>
    <message>
        <source>C&amp;rop to Selection</source>
        <translation>選択範囲で切り抜き(&amp;R)</translation>
    </message>
    <message>
        <source>Rotate 90 Clock&amp;wise</source>
        <translation>90° 時計回りに回転(&amp;W)</translation>
    </message>
    <message>
        <source>Delete Layer Mas&amp;k</source>
        <translation>レイヤーマスクを削除(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Link Layer Mask</source>
        <translation>レイヤーマスクをリンク(&amp;L)</translation>
    </message>
    <message>
        <source>Disa&amp;ble Layer Mask</source>
        <translation>レイヤーマスクを使用しない(&amp;B)</translation>
    </message>
    <message>
        <source>A&amp;pply Layer Mask</source>
        <translation>レイヤーマスクを適用(&amp;P)</translation>
    </message>
    <message>
        <source>Edit Ad&amp;justment...</source>
        <translation>調整を編集(&amp;J)...</translation>
    </message>
    <message>
        <source>Merge Do&amp;wn</source>
        <translation>下のレイヤーと結合(&amp;W)</translation>
    </message>
    <message>
        <source>Delete La&amp;yer</source>
        <translation>レイヤーを削除(&amp;Y)</translation>
    </message>
    <message>
        <source>Fill Layer / Selection</source>
        <translation>レイヤー / 選択範囲を塗りつぶす</translation>
    </message>
    <message>
        <source>Fill With Back&amp;ground Color</source>
        <translation>背景色で塗りつぶす(&amp;G)</translation>
    </message>
    <message>
        <source>Clear Layer / Selection</source>
        <translation>レイヤー / 選択範囲を消去</translation>
    </message>
    <message>
        <source>Flip Layer Vertical</source>
        <translation>レイヤーを上下反転</translation>
    </message>
    <message>
        <source>Move Layer Down</source>
        <translation>レイヤーを下へ</translation>
    </message>
    <message>
        <source>G&amp;uides</source>
        <translation>ガイド(&amp;U)</translation>
    </message>
    <message>
        <source>Seamless Tile &amp;Preview</source>
        <translation>シームレスタイルのプレビュー(&amp;P)</translation>
    </message>
    <message>
        <source>The palette uses all 256 colors, so this file format has no color left to mark transparency. Transparent areas will be saved opaque. Continue saving?</source>
        <translation>パレットが 256 色すべてを使っているため、このファイル形式では透明部分を示す色が残っていません。透明な部分は不透明で保存されます。保存を続けますか？</translation>
    </message>
    <message>
        <source>This file format cannot store transparency. Transparent areas will be laid over white. Continue saving?</source>
        <translation>このファイル形式は透明部分を保存できません。透明な部分は白の上に合成して保存されます。保存を続けますか？</translation>
    </message>
    <message>
        <source>The palette uses all 256 colors, so opaque pixels in the color of its transparent entry have no index of their own. They will be saved in the nearest other color. Continue saving?</source>
        <translation>パレットが 256 色すべてを使っているため、透明エントリーの色で塗られた不透明なピクセルには専用のインデックスがありません。それらは最も近い別の色で保存されます。保存を続けますか？</translation>
    </message>
    <message>
        <source>This file format stores pixels only fully transparent or fully opaque. Half-transparent pixels will be saved fully transparent or fully opaque. Continue saving?</source>
        <translation>このファイル形式はピクセルを完全な透明か完全な不透明でしか保存できません。半透明のピクセルは完全な透明か完全な不透明で保存されます。保存を続けますか？</translation>
    </message>
    <message>
        <source>Transparency Will Be Lost</source>
        <translation>透明部分は失われます</translation>
    </message>
    <message>
        <source>An adjustment layer cannot take a merge: its correction of the layers below it would be lost.</source>
        <translation>調整レイヤーには結合できません。下のレイヤーへの補正が失われるためです。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::PaletteConvertDialog</name>
    <message>
        <source>Convert to Indexed (Palette)</source>
        <translation>インデックスカラー (パレット) に変換</translation>
    </message>
    <message>
        <source>Optimized (median cut)</source>
        <translation>最適化 (メディアンカット)</translation>
    </message>
    <message>
        <source>Exact image colors</source>
        <translation>画像の実際のカラー</translation>
    </message>
    <message>
        <source>Current palette</source>
        <translation>現在のパレット</translation>
    </message>
    <message>
        <source>From file...</source>
        <translation>ファイルから...</translation>
    </message>
    <message>
        <source>Palette:</source>
        <translation>パレット:</translation>
    </message>
    <message>
        <source>Colors:</source>
        <translation>カラー数:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Floyd-Steinberg</source>
        <translation>Floyd-Steinberg</translation>
    </message>
    <message>
        <source>Ordered 4x4</source>
        <translation>パターン 4x4</translation>
    </message>
    <message>
        <source>Ordered 8x8</source>
        <translation>パターン 8x8</translation>
    </message>
    <message>
        <source>Dither:</source>
        <translation>ディザ:</translation>
    </message>
    <message>
        <source>Pixels with alpha below this become fully transparent; the rest become opaque</source>
        <translation>アルファ値がこれより低いピクセルは完全に透明になり、それ以外は不透明になります</translation>
    </message>
    <message>
        <source>Alpha threshold:</source>
        <translation>アルファのしきい値:</translation>
    </message>
    <message>
        <source>Drag to pan. The mouse wheel zooms.</source>
        <translation>ドラッグでスクロール、マウスホイールでズームします。</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>全体</translation>
    </message>
    <message>
        <source>Fit the image in the preview</source>
        <translation>画像全体をプレビューに表示します</translation>
    </message>
    <message>
        <source>Zoom to 100% (1 image pixel = 1 screen pixel)</source>
        <translation>100% 表示にします (画像の 1 ピクセル = 画面の 1 ピクセル)</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>ズームアウト</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>ズームイン</translation>
    </message>
    <message>
        <source>The image has more than 256 colors; choose Optimized instead.</source>
        <translation>画像のカラー数が 256 を超えています。代わりに「最適化」を選択してください。</translation>
    </message>
    <message>
        <source>Choose a palette.</source>
        <translation>パレットを選択してください。</translation>
    </message>
    <message numerus="yes">
        <source>%n color(s)</source>
        <translation>
            <numerusform>%n 色</numerusform>
        </translation>
    </message>
    <message>
        <source>Fit (%1%)</source>
        <translation>全体 (%1%)</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Load Palette</source>
        <translation>パレットを読み込み</translation>
    </message>
    <message>
        <source>Palette Files (*.pal *.gpl *.hex *.act *.aco *.ase *.bmp);;All Files (*)</source>
        <translation>パレットファイル (*.pal *.gpl *.hex *.act *.aco *.ase *.bmp);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>The palette file contains no colors</source>
        <translation>パレットファイルにカラーが含まれていません</translation>
    </message>
    <message>
        <source>Could not load the palette file.
%1</source>
        <translation>パレットファイルを読み込めませんでした。
%1</translation>
    </message>
    <message>
        <source>From file: %1</source>
        <translation>ファイルから: %1</translation>
    </message>
</context>
<context>
    <name>velmor::ui::PaletteFiles</name>
    <message>
        <source>Load Palette</source>
        <translation>パレットを読み込み</translation>
    </message>
    <message>
        <source>Could not load the palette file.
%1</source>
        <translation>パレットファイルを読み込めませんでした。
%1</translation>
    </message>
    <message>
        <source>Save Palette</source>
        <translation>パレットを保存</translation>
    </message>
    <message>
        <source>Could not save the palette file.
%1</source>
        <translation>パレットファイルを保存できませんでした。
%1</translation>
    </message>
    <message>
        <source>Could not write the PNG file</source>
        <translation>PNG ファイルを書き込めませんでした</translation>
    </message>
    <message>
        <source>The palette file contains no colors</source>
        <translation>パレットファイルにカラーがありません</translation>
    </message>
    <message>
        <source>Palette Files (*.pal *.gpl *.hex *.act *.aco *.ase *.bmp);;All Files (*)</source>
        <translation>パレットファイル (*.pal *.gpl *.hex *.act *.aco *.ase *.bmp);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Unsupported palette file extension</source>
        <translation>未対応のパレットファイルの拡張子です</translation>
    </message>
</context>
<context>
    <name>velmor::ui::PalettePanel</name>
    <message>
        <source>Load a built-in palette</source>
        <translation>内蔵パレットを読み込み</translation>
    </message>
    <message>
        <source>Presets...</source>
        <translation>プリセット...</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>Load a palette file (.pal, .gpl, .hex, .act, .aco, .ase, indexed .bmp)</source>
        <translation>パレットファイルを読み込み (.pal、.gpl、.hex、.act、.aco、.ase、インデックスカラーの .bmp)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save the palette to a file</source>
        <translation>パレットをファイルに保存</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>抽出</translation>
    </message>
    <message>
        <source>Build the palette from the image&apos;s colors</source>
        <translation>画像のカラーからパレットを作成</translation>
    </message>
    <message>
        <source>Add the foreground color</source>
        <translation>描画色を追加</translation>
    </message>
    <message>
        <source>Remove the selected color</source>
        <translation>選択したカラーを削除</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copy the selected color&apos;s hex code to the clipboard</source>
        <translation>選択したカラーの 16 進コードをクリップボードにコピー</translation>
    </message>
    <message>
        <source>No palette. Pick a preset, load a palette file, or extract one from the image.</source>
        <translation>パレットがありません。プリセットを選ぶか、パレットファイルを読み込むか、画像から抽出してください。</translation>
    </message>
    <message>
        <source>Convert to Indexed (Palette)...</source>
        <translation>インデックスカラー (パレット) に変換...</translation>
    </message>
    <message>
        <source>Constrain painting to this palette</source>
        <translation>描画をこのパレットに制限</translation>
    </message>
    <message>
        <source>Index %1: %2</source>
        <translation>インデックス %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n colors</source>
        <translation>
            <numerusform>%n 色</numerusform>
        </translation>
    </message>
    <message>
        <source> (duplicates)</source>
        <translation> (重複あり)</translation>
    </message>
    <message>
        <source>Two or more entries share the same color. Identical colors cannot be told apart in the artwork: exports and palette remaps always use the first matching index. Nudge one channel by 1 (for example #000000 and #010101) to control indexes separately.</source>
        <translation>2 つ以上のエントリが同じカラーです。同一のカラーは作品の中で区別できないため、書き出しやパレットの置き換えでは常に最初に一致したインデックスが使われます。インデックスを別々に扱うには、いずれかのチャンネルを 1 だけずらしてください (例: #000000 と #010101)。</translation>
    </message>
    <message>
        <source>Edit Color...</source>
        <translation>カラーを編集...</translation>
    </message>
    <message>
        <source>Copy Hex Code</source>
        <translation>16 進コードをコピー</translation>
    </message>
    <message>
        <source>Remove Color</source>
        <translation>カラーを削除</translation>
    </message>
    <message>
        <source>Add Foreground Color</source>
        <translation>描画色を追加</translation>
    </message>
</context>
<context>
    <name>velmor::ui::PatternLibrary</name>
    <message>
        <source>The pattern image &quot;%1&quot; could not be read and was skipped.</source>
        <translation>パターン画像「%1」を読み込めなかったため、スキップしました。</translation>
    </message>
    <message>
        <source>The settings of the pattern &quot;%1&quot; could not be read; it keeps its file name.</source>
        <translation>パターン「%1」の設定を読み込めませんでした。ファイル名がそのまま使われます。</translation>
    </message>
    <message>
        <source>The pattern &quot;%1&quot; repeats the id of another pattern and was skipped.</source>
        <translation>パターン「%1」は別のパターンと ID が重複しているため、スキップしました。</translation>
    </message>
    <message>
        <source>Untitled Pattern</source>
        <translation>名称未設定のパターン</translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <translation>%1 のコピー</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too large to use as a pattern (over 30,000 pixels wide or tall).</source>
        <translation>「%1」はパターンとして使用するには大きすぎます (幅または高さが 30,000 ピクセルを超えています)。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too large to use as a pattern (over 8 million pixels).</source>
        <translation>「%1」はパターンとして使用するには大きすぎます (800 万ピクセルを超えています)。</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>「%1」を開けませんでした。</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;.</source>
        <translation>「%1」を読み込めませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too large to import safely.</source>
        <translation>「%1」は大きすぎるため、安全に読み込めません。</translation>
    </message>
    <message>
        <source>Could not import patterns from &quot;%1&quot;. The file is not a supported Photoshop PAT file or is damaged.</source>
        <translation>「%1」からパターンを読み込めませんでした。対応している Photoshop の PAT ファイルではないか、ファイルが破損しています。</translation>
    </message>
    <message>
        <source>Some pattern data was skipped or repaired because it is unsupported or damaged.</source>
        <translation>一部のパターンデータは、未対応または破損しているため、スキップまたは修復しました。</translation>
    </message>
    <message>
        <source>Imported Patterns</source>
        <translation>読み込んだパターン</translation>
    </message>
    <message>
        <source>Pattern %1</source>
        <translation>パターン %1</translation>
    </message>
    <message>
        <source>Skipped pattern &quot;%1&quot; because its pixels could not be decoded.</source>
        <translation>パターン「%1」はピクセルをデコードできなかったため、スキップしました。</translation>
    </message>
    <message>
        <source>Pattern &quot;%1&quot; used an id already assigned to different pixels; it was imported with a new id.</source>
        <translation>パターン「%1」の ID は別のピクセルに割り当て済みだったため、新しい ID で読み込みました。</translation>
    </message>
    <message>
        <source>Could not save pattern &quot;%1&quot;.</source>
        <translation>パターン「%1」を保存できませんでした。</translation>
    </message>
    <message>
        <source>No patterns could be imported from &quot;%1&quot;.</source>
        <translation>「%1」からパターンを読み込めませんでした。</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot; as an image.</source>
        <translation>「%1」を画像として読み込めませんでした。</translation>
    </message>
    <message>
        <source>Animated image &quot;%1&quot;: imported the first frame only.</source>
        <translation>アニメーション画像「%1」: 最初のフレームのみを読み込みました。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::PrintDialog</name>
    <message>
        <source>%1 PPI</source>
        <translation>%1 PPI</translation>
    </message>
    <message>
        <source>%1 x %2 PPI</source>
        <translation>%1 x %2 PPI</translation>
    </message>
    <message>
        <source>No printers installed</source>
        <translation>プリンターがインストールされていません</translation>
    </message>
    <message>
        <source>Unnamed Printer</source>
        <translation>名前のないプリンター</translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation> (デフォルト)</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>プリンター</translation>
    </message>
    <message>
        <source>Page Setup...</source>
        <translation>ページ設定...</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>ページ設定</translation>
    </message>
    <message>
        <source>The margins are larger than the paper and leave no room to print on. The page setup was not changed.</source>
        <translation>余白が用紙より大きいため、プリントできる範囲が残りません。ページ設定は変更されませんでした。</translation>
    </message>
    <message>
        <source>The picture lies wholly off the paper, so nothing of it will print.</source>
        <translation>画像が用紙の外にあるため、何もプリントされません。</translation>
    </message>
    <message>
        <source>Part of the picture lies off the paper and will not print.</source>
        <translation>画像の一部が用紙からはみ出しており、その部分はプリントされません。</translation>
    </message>
    <message>
        <source>Position and Size</source>
        <translation>位置とサイズ</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>ドキュメント</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>プリント</translation>
    </message>
    <message>
        <source>Center Image</source>
        <translation>画像を中央に配置</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Scaled Print Size</source>
        <translation>拡大・縮小したプリントサイズ</translation>
    </message>
    <message>
        <source>Scale to fit media</source>
        <translation>メディアサイズに合わせて拡大・縮小</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>拡大・縮小</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>in</source>
        <translation>in</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>単位:</translation>
    </message>
    <message>
        <source>Print Resolution</source>
        <translation>プリント解像度</translation>
    </message>
    <message>
        <source>Print crop marks</source>
        <translation>トンボをプリント</translation>
    </message>
    <message>
        <source>Print failed</source>
        <translation>プリントに失敗しました</translation>
    </message>
    <message>
        <source>Save Print PDF</source>
        <translation>プリントを PDF で保存</translation>
    </message>
    <message>
        <source>PDF Document (*.pdf)</source>
        <translation>PDF ドキュメント (*.pdf)</translation>
    </message>
    <message>
        <source>PDF failed</source>
        <translation>PDF の作成に失敗しました</translation>
    </message>
    <message>
        <source>Save PDF...</source>
        <translation>PDF を保存...</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 は既に存在します。置き換えますか？</translation>
    </message>
    <message>
        <source>No printer is installed. Save PDF... writes the page as a PDF file.</source>
        <translation>プリンターがインストールされていません。「PDF を保存...」でページを PDF ファイルに書き出せます。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::SpriteSheetDialogs</name>
    <message>
        <source>Export Sprite Sheet</source>
        <translation>スプライトシートを書き出し</translation>
    </message>
    <message>
        <source>%1 frames, one per visible top-level layer</source>
        <translation>%1 フレーム (表示されている最上位のレイヤーごとに 1 フレーム)</translation>
    </message>
    <message>
        <source>Transparent background</source>
        <translation>背景を透明にする</translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation>列数:</translation>
    </message>
    <message>
        <source>Padding:</source>
        <translation>余白:</translation>
    </message>
    <message>
        <source>Sprite Sheet to Layers</source>
        <translation>スプライトシートをレイヤーに</translation>
    </message>
    <message>
        <source>Cell width:</source>
        <translation>セルの幅:</translation>
    </message>
    <message>
        <source>Cell height:</source>
        <translation>セルの高さ:</translation>
    </message>
    <message>
        <source>Margin:</source>
        <translation>マージン:</translation>
    </message>
    <message>
        <source>Spacing:</source>
        <translation>間隔:</translation>
    </message>
    <message>
        <source>%1 x %2 = %3 cells</source>
        <translation>%1 x %2 = %3 セル</translation>
    </message>
</context>
<context>
    <name>velmor::ui::StressTestRunner</name>
    <message>
        <source>Vignette base</source>
        <translation>周辺光量のベース</translation>
    </message>
    <message>
        <source>Grain base</source>
        <translation>粒子のベース</translation>
    </message>
    <message>
        <source>Stress extra 1</source>
        <translation>ストレス追加 1</translation>
    </message>
    <message>
        <source>Stress extra 2</source>
        <translation>ストレス追加 2</translation>
    </message>
    <message>
        <source>Stress test</source>
        <translation>ストレステスト</translation>
    </message>
    <message>
        <source>Texture base</source>
        <translation>テクスチャのベース</translation>
    </message>
    <message>
        <source>Preparing stress test...</source>
        <translation>ストレステストを準備中...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Profiling Stress Test</source>
        <translation>プロファイリング用ストレステスト</translation>
    </message>
    <message>
        <source>Step %1 of %2: %3</source>
        <translation>ステップ %1 / %2: %3</translation>
    </message>
    <message>
        <source>Running stress test... (%1)</source>
        <translation>ストレステストを実行中... (%1)</translation>
    </message>
</context>
<context>
    <name>velmor::ui::StyleBrowserWidget</name>
    <message>
        <source>No Style (remove all effects)</source>
        <translation>スタイルなし (すべての効果を削除)</translation>
    </message>
    <message>
        <source>Remove every effect from the layer</source>
        <translation>レイヤーからすべての効果を削除します</translation>
    </message>
    <message>
        <source>Styles</source>
        <translation>スタイル</translation>
    </message>
    <message>
        <source>Export Styles</source>
        <translation>スタイルを書き出し</translation>
    </message>
    <message>
        <source>Photoshop Styles (*.asl)</source>
        <translation>Photoshop スタイル (*.asl)</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n style(s) to &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n 個のスタイルを「%1」に書き出しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Export Folder to .asl…</source>
        <translation>フォルダーを .asl に書き出し…</translation>
    </message>
    <message>
        <source>Export to .asl…</source>
        <translation>.asl に書き出し…</translation>
    </message>
</context>
<context>
    <name>velmor::ui::TilePreviewWindow</name>
    <message>
        <source>Seamless Tile Preview</source>
        <translation>シームレスタイルのプレビュー</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>全体</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Drag to pan. Mouse wheel zooms. Double-click to recenter.</source>
        <translation>ドラッグでスクロール、マウスホイールでズームします。ダブルクリックで中央に戻します。</translation>
    </message>
    <message>
        <source>No document</source>
        <translation>ドキュメントがありません</translation>
    </message>
    <message>
        <source>%1 x %2, live</source>
        <translation>%1 x %2、ライブ</translation>
    </message>
    <message>
        <source>Large document: use Refresh to update</source>
        <translation>大きなドキュメントです。更新するには「更新」を使用してください</translation>
    </message>
</context>
<context>
    <name>velmor::ui::VelmorColorPicker</name>
    <message>
        <source>Basic colors</source>
        <translation>基本色</translation>
    </message>
    <message>
        <source>Current palette</source>
        <translation>現在のパレット</translation>
    </message>
    <message>
        <source>Load Palette File...</source>
        <translation>パレットファイルを読み込み...</translation>
    </message>
    <message>
        <source>Save Palette As...</source>
        <translation>パレットを別名で保存...</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>ファイル: %1</translation>
    </message>
</context>
</TS>
